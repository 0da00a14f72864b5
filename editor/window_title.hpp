// The window title while the editor runs: the palette file's name, and a * while the palette
// differs from the one read from the file.
// State: reads state::shell().palette_path and the palettes.
#pragma once

namespace editor {

// Shows the title for the palette being edited (call after every command).
void show_palette_title();
// Back to the program's name alone, when the editor ends.
void clear_palette_title();

}  // namespace editor
