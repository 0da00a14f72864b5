// The export task: a DZV background in a palette to an 8-bit PCX picture.
#pragma once

namespace background {

void export_background();
void apply_export_palette();

}  // namespace background
