// The text-mode directory browser and file selector, built on the command interpreter's listing.
// State: reads and writes state::selector(); reads keys through state::read_key, and the file
// dropped on the list (state::shell().dropped_path).
#pragma once

#include <string>

#include "platform/pc/types.hpp"

namespace files {

// A folder one key away from a pick (the starter descriptions the program comes with): the key
// lists `folder` with the entry `highlighted` highlighted, the current directory staying where it
// is, so ".. (PREV DIR)" lists it again. A first listing without a file of the wanted extension
// shows `notice`. An offer without a folder has no key, only its notice.
struct FolderOffer {
    std::string folder;         // a full DOS path ending in a backslash, e.g. "D:\"
    std::string highlighted;    // an entry of its listing, e.g. "STARTER.CDT"
    platform::KeyCode key = 0;  // the key that lists it (one the selector has no other use for)
    std::string key_hint;       // what the information line says of the key, e.g. "D lists ..."
    std::string notice;         // code page 437
};

// Lets the user walk the directory tree and pick a file of the selector's wanted_extension.
// Afterwards the last key is 13 (chosen_name set) or 27 (Esc); current_dir_path is the directory
// last listed. The highlight starts on the first entry, or on the file the user started the
// program with when the listing shows it (once in a run), or on the offer's entry.
void select_file();
// The whole pick of a task or a dialog: a file of `extension` chosen with select_file. `path`
// becomes the directory last listed plus the chosen name; false when the user left with Esc.
bool pick_file(const std::string& extension, std::string& path);
// pick_file with `offer` one key away.
bool pick_file_with_offer(const std::string& extension, std::string& path,
                          const FolderOffer& offer);
// One listing and one pass of moving the highlight.
void browse_directory();
// The double-line frame and the centred title (current_dir_path).
void draw_selector_frame();

}  // namespace files
