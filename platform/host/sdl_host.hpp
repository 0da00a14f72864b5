// The window host: the emulated display in a resizable SDL2 window with the 4:3 shape of a VGA
// monitor and the information line under it, keys and dropped files from the desktop, time from
// the host clock. SDL stays inside the sdl_ files.
#pragma once

#include "platform/host/presenter.hpp"
#include "platform/host/window_options.hpp"

namespace platform {

class SdlHost : public Presenter {
  public:
    explicit SdlHost(const WindowOptions& options);  // raises NoDisplay
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;
};

}  // namespace platform
