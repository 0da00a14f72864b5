// What the user chooses about the picture's window, whichever host shows it (the SDL window, the
// browser's canvas), and the failure to find somewhere to show it.
#pragma once

#include <stdexcept>

namespace platform {

struct WindowOptions {
    int scale = 4;               // the window starts at scale x 320 x 240
    bool fullscreen = false;     // start in full screen (Alt+Enter toggles)
    bool integer_scale = false;  // whole-number scaling at every size, not only from twice up
    bool notices = true;         // show notices (on the information line)
};

// No display to show the picture on (no X11 or Wayland session, no window module, no page).
struct NoDisplay : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace platform
