// The browser's canvas host: the emulated display in the page's <canvas> (its pixel buffer the
// mode's own resolution, placed and scaled as the window places its picture), keys and the mouse
// from the page, time from the page's clock. The program's waits suspend it (Asyncify) until an
// event, the deadline or the end of a notice comes, so an idle tab does no work. Emscripten stays
// inside the web_ files; web_screen.js is the page's half.
#pragma once

#include <memory>

#include "platform/host/window_options.hpp"
#include "platform/pc/host.hpp"

namespace platform {

// Raises NoDisplay when the page has no screen (the program was loaded without its page).
std::unique_ptr<Host> open_web_host(const WindowOptions& options);

}  // namespace platform
