// F12 in the window: PNGs of the screen, saved into the user's screenshots folder: the emulated
// screen as the program drew it, and beside it the window as it shows it.
#pragma once

#include <string>

#include "platform/host/window_picture.hpp"
#include "platform/pc/frame.hpp"

namespace platform {

// Saves `screen` (the emulated screen's frame) as a new screenshot_name() in screenshot_folder()
// and, when `window` is given, the window's picture beside it under the same name ending in
// "-window.png"; returns the notice that says where ("Screenshot: PATH (and -window.png)", UTF-8).
// A failure is told the same way and never reaches the program.
std::string save_screenshot(const Frame& screen, const WindowPicture* window = nullptr);

}  // namespace platform
