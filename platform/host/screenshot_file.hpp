// F12 in the window: a PNG of the screen as shown, saved into the user's screenshots folder.
#pragma once

#include <string>

#include "platform/pc/vga.hpp"

namespace platform {

// Saves a new screenshot_name() in screenshot_folder() and returns the notice that says where
// (UTF-8). A failure is told the same way and never reaches the program.
std::string save_screenshot(const Vga& vga);

}  // namespace platform
