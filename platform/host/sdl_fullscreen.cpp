// Full screen by the window manager, or by moving and sizing the window over its display when the
// X server has no window manager.
#include "platform/host/sdl_fullscreen.hpp"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform {

// Full screen is switched by one of two routes, and the answer of window_manager_present() picks
// which. toggle() calls enter() or leave() according to on_. enter() stores the route in
// by_window_manager_, so that leave() undoes the same one even if a window manager has started or
// gone since. Without a window manager, enter() also saves the window's rectangle in windowed_,
// which leave() reads back.
bool window_manager_present(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return true;
    }
    Display* display = info.info.x11.display;
    // A compliant window manager names its check window on the root window.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    // The lookup does not create the atom, so None means that no client has ever named it on this
    // server.
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &items, &after, &data);
    const bool present = status == Success && type == XA_WINDOW && items == 1;
    if (data != nullptr) XFree(data);
    return present;
}

void Fullscreen::toggle() {
    if (on_) {
        leave();
    } else {
        enter();
    }
}

void Fullscreen::enter() {
    if (on_) return;
    on_ = true;
    by_window_manager_ = window_manager_present(window_);
    if (by_window_manager_) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    // The place is read before the border, position and size change, or leave() would restore the
    // full-screen rectangle.
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &bounds) != 0) {
        // Nothing has been changed yet, so clearing the flag is enough to stay windowed.
        on_ = false;
        return;
    }
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
}

void Fullscreen::leave() {
    on_ = false;
    if (by_window_manager_) {
        SDL_SetWindowFullscreen(window_, 0);
        return;
    }
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    SDL_SetWindowBordered(window_, SDL_TRUE);
}

}  // namespace platform
