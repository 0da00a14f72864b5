// The window host: the emulated display in a resizable SDL2 window with the 4:3 shape of a VGA
// monitor, keys from the real keyboard, time from the host clock. SDL stays inside the sdl_ files.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/pc/host.hpp"

namespace platform {

struct WindowOptions {
    int scale = 3;            // the window starts at scale x 320 x 240
    bool fullscreen = false;  // start in full screen (Alt+Enter toggles)
};

// SDL could not open a display (no X11 or Wayland session, for instance).
struct NoDisplay : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class SdlHost : public Host {
  public:
    explicit SdlHost(const WindowOptions& options);  // raises NoDisplay
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    void wait(Vga& vga, Keyboard& keyboard, std::optional<std::uint64_t> deadline_tick) override;
    void pump(Vga& vga, Keyboard& keyboard) override;
    std::uint64_t ticks() override;

    struct Window;  // SDL state (sdl_host.cpp)

  private:
    std::unique_ptr<Window> window_;
};

}  // namespace platform
