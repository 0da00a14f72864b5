// The text-mode directory browser and file selector, built on the command interpreter's listing.
// State: reads and writes state::selector(); reads keys through state::read_key, and the file
// dropped on the list (state::shell().dropped_path).
#pragma once

#include <string>

namespace files {

// Lets the user walk the directory tree and pick a file of the selector's wanted_extension.
// Afterwards the last key is 13 (chosen_name set) or 27 (Esc); current_dir_path is the directory
// last listed.
void select_file();
// The whole pick of a task or a dialog: a file of `extension` chosen with select_file. `path`
// becomes the directory last listed plus the chosen name; false when the user left with Esc.
bool pick_file(const std::string& extension, std::string& path);
// One listing and one pass of moving the highlight.
void browse_directory();
// The double-line frame and the centred title (current_dir_path).
void draw_selector_frame();

}  // namespace files
