// The shell's state: the start directory, the menu's choice, the paths the tasks picked, the
// last key read and the file dropped last.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pc/types.hpp"

namespace state {

struct ShellState {
    std::string start_dir;
    std::int16_t menu_choice = 0;
    platform::KeyCode last_key = 0;  // written only by read_key and clear_last_key
    std::string palette_path, import_path, export_palette_path;
    std::string dropped_path;  // DOS path of the file dropped last on the window
};

}  // namespace state
