// The file selector's information line: where the highlighted entry is on the host (its path,
// where the host's paths mean something to the user; its size and what kind of file it is),
// since the list shows only DOS names.
// State: reads state::selector().
#pragma once

#include <string>

#include "platform/pc/info_line.hpp"

namespace files {

// The line of the entry at `index` of the file list; `key_hint` (when not empty) names a key the
// list has besides the arrows, Enter and Esc.
platform::InfoLine selector_info(int index, const std::string& key_hint = "");
void show_selector_info(int index, const std::string& key_hint = "");

// The DOS path an entry of the list leads to: the root, the parent, a directory or a file.
std::string entry_dos_path(int index);

}  // namespace files
