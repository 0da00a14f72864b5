// The colour-description file: 256 text lines beside the palette file, extension CDT.
#pragma once

namespace files {

// Finds or creates (from a starter chosen by the user) the description file of
// state().palette_path and reads its 256 lines. Returns false when the user left the starter
// selection with Esc (the task is cancelled).
bool prepare_descriptions();
// Rewrites the file at state().description_path from state().colour_descriptions.
void write_descriptions();

}  // namespace files
