// The text-mode directory browser and file selector, built on the command interpreter's listing.
#pragma once

namespace files {

// Lets the user walk the directory tree and pick a file of state().wanted_extension. Afterwards
// last_key is 13 (chosen_name set) or 27 (Esc); current_dir_path is the directory last listed.
void select_file();
// One listing and one pass of moving the highlight.
void browse_directory();
// The double-line frame and the centred title (current_dir_path).
void draw_selector_frame();

}  // namespace files
