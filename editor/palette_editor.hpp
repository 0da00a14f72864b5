// The palette editor: its whole run, from the screen through the command loop to the save
// question.
// State: reads state::shell().palette_path; reads and writes state::editor() and the palettes of
// state::palettes().
#pragma once

namespace editor {

void enter_palette_editor();

}  // namespace editor
