// The export task: a DZV background in a palette to an 8-bit PCX picture.
// State: reads state::shell().export_palette_path; writes the palettes (restored at the end) and
// the background's path and buffer.
#pragma once

namespace background {

void export_background();
void apply_export_palette();

}  // namespace background
