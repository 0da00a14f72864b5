// Keeps the editing screen and its palette aside around the help screen and the file dialogs.
// State: reads and writes state::screen_save() and the working palette.
#pragma once

#include <string>

namespace editor {

void save_screen();
void restore_screen();
// A file dialog over the editing screen: files::pick_file between save_screen and restore_screen.
bool pick_file_with_screen_saved(const std::string& extension, std::string& path);

}  // namespace editor
