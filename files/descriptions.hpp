// The colour-description file: 256 text lines beside the palette file, extension CDT.
// State: reads state::shell().palette_path; writes the description path, the starter path and the
// descriptions of state::palettes(); the starter selection uses the file selector's state.
#pragma once

namespace files {

// Finds or creates (from a starter chosen by the user) the description file of
// state::shell().palette_path and reads its 256 lines. Returns false when the user left the starter
// selection with Esc (the task is cancelled).
bool prepare_descriptions();
// Rewrites the file at the description path from the colour descriptions.
void write_descriptions();

}  // namespace files
