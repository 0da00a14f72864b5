// The import task: a 1200 x 47 PCX picture to a DZV background.
// State: reads state::shell().import_path; writes state::background().background_path and the
// PCX reader's state.
#pragma once

namespace background {

void import_background();

}  // namespace background
