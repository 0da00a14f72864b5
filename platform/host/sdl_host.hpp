// The window host: the emulated display in a resizable SDL2 window with the 4:3 shape of a VGA
// monitor, keys from the real keyboard, time from the host clock. SDL stays inside the sdl_ files.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/pc/host.hpp"

namespace platform {

struct WindowOptions {
    int scale = 3;               // the window starts at scale x 320 x 240
    bool fullscreen = false;     // start in full screen (Alt+Enter toggles)
    bool integer_scale = false;  // whole-number scaling at every size, not only from twice up
    bool notices = true;         // show notices over the picture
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
    void notice(const std::string& utf8) override;
    void set_title(const std::string& utf8) override;

    struct Window;  // SDL state (sdl_host.cpp)

  private:
    std::unique_ptr<Window> window_;
};

}  // namespace platform
