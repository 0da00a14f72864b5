// Full screen that fits with and without a window manager. With one, the desktop's full screen
// is asked for; on a bare X server nobody would carry that out (the window would keep its size
// while SDL believes it covers the screen), so the window itself is moved over the display.
#pragma once

#include <SDL.h>

namespace platform {

class Fullscreen {
  public:
    explicit Fullscreen(SDL_Window* window) : window_(window) {}
    bool on() const { return on_; }
    void toggle();
    void enter();

  private:
    void leave();

    SDL_Window* window_;
    bool on_ = false;
    bool by_window_manager_ = false;
    SDL_Rect windowed_{};  // where the window was before a full screen of its own
};

// Whether a window manager runs for the window's display (always on other systems than X11).
bool window_manager_present(SDL_Window* window);

}  // namespace platform
