// The import task: a 1200 x 47 PCX picture to a DZV background.
#pragma once

namespace background {

void import_background();

}  // namespace background
