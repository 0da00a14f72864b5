// The emulated PC's own units as one object: display and keyboard, driven by a host. The display
// and keyboard services (screen.hpp, keyboard.hpp) act on the PC installed here; the DOS machine
// (platform/dos/machine.hpp) is one and installs itself.
#pragma once

#include "platform/pc/host.hpp"
#include "platform/pc/keyboard_buffer.hpp"
#include "platform/pc/vga.hpp"

namespace platform {

class Pc {
  public:
    explicit Pc(Host& host_) : host(host_) {}
    ~Pc();
    Pc(const Pc&) = delete;
    Pc& operator=(const Pc&) = delete;

    Vga vga;
    Keyboard keyboard;
    Host& host;
};

// The PC the display and keyboard services act on, on the calling thread. Installing a second one
// replaces the first until it is gone.
Pc& pc();
void install_pc(Pc* p);

}  // namespace platform
