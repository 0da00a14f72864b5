// The window host: the emulated display in a resizable SDL2 window with the 4:3 shape of a VGA
// monitor and the information line under it, keys and dropped files from the desktop, time from
// the host clock. SDL stays inside the sdl_ files.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/host/window_options.hpp"
#include "platform/pc/host.hpp"

namespace platform {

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
    void show_info_line(const InfoLine& line) override;

    struct Window;  // SDL state (sdl_host.cpp)

  private:
    std::unique_ptr<Window> window_;
};

}  // namespace platform
