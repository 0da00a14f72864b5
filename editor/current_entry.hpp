// The current entry's levels between the editor's state, the working palette and the colour
// registers.
// State: reads and writes state::editor() (the entry and its levels) and the working palette.
#pragma once

namespace editor {

// The current entry's levels from the working palette into the editor's state.
void load_current_levels();
// The editor's levels into the current entry of the working palette and its colour register.
void apply_entry();
// The whole working palette into the colour registers (a level of 255 read from some files
// becomes 0 first).
void apply_palette();

}  // namespace editor
