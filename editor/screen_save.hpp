// Keeps the editing screen and its palette aside around the help screen and the file dialogs.
#pragma once

namespace editor {

void save_screen();
void restore_screen();

}  // namespace editor
