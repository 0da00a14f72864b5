// The window host lives in a module of its own (vgapal-window.so, which alone links SDL and its
// libraries), loaded only when a window is opened: batch and headless runs never map SDL.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/host/window_options.hpp"
#include "platform/pc/host.hpp"

namespace platform {

// The module's one entry point, looked up by this name: the window host, or nullptr with the
// reason in `error` (SDL could not open a display).
inline constexpr const char* kWindowFactoryName = "vgapal_open_window";
using WindowFactory = Host* (*)(const WindowOptions* options, char* error, std::size_t error_size);

// Loads the module (beside the program, or from its installed library folder) and opens the
// window. Raises NoDisplay when there is no display to open it on or the module is missing.
std::unique_ptr<Host> open_window_host(const WindowOptions& options);

}  // namespace platform
