// The window host: the presenter's seam of an SDL2 window. It turns key, mouse and drop events
// into the presenter's events, sleeps on SDL events until one comes or the wake-up time, never
// spinning, and draws through the window's canvas (sdl_canvas.hpp). The window starts as large as
// the desktop has room for.
#define SDL_MAIN_HANDLED
#include "platform/host/sdl_host.hpp"

#include <SDL.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/host/picture_layout.hpp"
#include "platform/host/screenshot_file.hpp"
#include "platform/host/sdl_canvas.hpp"
#include "platform/host/sdl_fullscreen.hpp"
#include "platform/host/sdl_keys.hpp"
#include "platform/host/text_input.hpp"
#include "platform/host/window_picture.hpp"

namespace platform {

namespace {

// Room left for the window's decorations when a window manager does not say how large they are.
constexpr int kDecorationAllowance = 64;

// SDL falls back to drivers that show nothing (offscreen, dummy) when no display is reachable;
// a window there would wait for keys nobody can press. They count only when asked for by name.
bool on_a_display() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    const std::string_view name(driver);
    if (name != "offscreen" && name != "dummy") return true;
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    return requested != nullptr && name == requested;
}

bool set(const char* name) {
    const char* value = SDL_getenv(name);
    return value != nullptr && value[0] != '\0';
}

// Which video drivers SDL may try, chosen before it tries any: a Wayland driver that is asked to
// connect without its runtime folder prints to standard error before the program can say what is
// wrong, so it is tried only where it can connect, and with neither display there is nothing to
// try. SDL_VIDEODRIVER in the environment still chooses.
void choose_video_driver() {
    if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) return;
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
    const bool wayland_reachable =
        set("WAYLAND_DISPLAY") &&
        (wayland[0] == '/' || (set("XDG_RUNTIME_DIR") && runtime[0] == '/'));
    if (wayland_reachable) return;
    if (!set("DISPLAY")) throw NoDisplay("no X11 or Wayland display");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
}

// SDL from its start to its end, also when the window's making fails half way.
struct SdlSession {
    SdlSession() {
        SDL_SetMainReady();
        // A 640 x 400 picture at most needs no graphics library: the window's plain frame buffer
        // keeps OpenGL and its shader compiler (tens of MiB) out of the process.
        // SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION in the environment choose others.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        choose_video_driver();
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            const char* x11 = SDL_GetHint(SDL_HINT_VIDEODRIVER);
            const char* display = SDL_getenv("DISPLAY");
            const std::string reason =
                x11 != nullptr && std::string_view(x11) == "x11" && display != nullptr
                    ? std::string("cannot connect to the X display ") + display
                    : std::string(SDL_GetError());
            SDL_Quit();  // what the failed start set up goes too
            throw NoDisplay(reason);
        }
    }
    ~SdlSession() { SDL_Quit(); }
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
};

struct WindowHandle {
    SDL_Window* window = nullptr;
    ~WindowHandle() {
        if (window != nullptr) SDL_DestroyWindow(window);
    }
};

// The frame buffer unless a renderer is asked for by name (or render targets are refused, as
// where a renderer has none), else a renderer: where the window has no frame buffer of its own
// (SDL's Wayland driver), a graphics one.
std::unique_ptr<SdlCanvas> open_canvas(SDL_Window* window) {
    const bool targets = !set("VGAPAL_NO_RENDER_TARGETS");
    const char* driver = SDL_getenv("SDL_RENDER_DRIVER");
    if (targets && (driver == nullptr || std::string_view(driver) == "software")) {
        if (auto canvas = open_framebuffer_canvas(window)) return canvas;
        if (driver == nullptr) SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    }
    return open_renderer_canvas(window, targets);
}

class SdlSeam : public HostSeam, public Screen {
  public:
    explicit SdlSeam(const WindowOptions& options) {
        if (!on_a_display()) throw NoDisplay("no X11 or Wayland display");
        open_window(options.scale);
        fullscreen_.emplace(handle_.window);
        if (options.fullscreen) fullscreen_->enter();
        canvas_ = open_canvas(handle_.window);
        SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
        SDL_StartTextInput();
    }
    ~SdlSeam() override { canvas_.reset(); }

    const SdlCanvas& canvas() const { return *canvas_; }

    std::uint64_t now_ms() override { return SDL_GetTicks64(); }

    bool next_event(const Shown& /*shown*/, HostEvent& event) override {
        SDL_Event sdl{};
        while (pending_.empty() && SDL_PollEvent(&sdl) != 0) translate(sdl);
        if (pending_.empty()) return false;
        event = std::move(pending_.front());
        pending_.pop_front();
        return true;
    }

    void sleep_until(std::optional<std::uint64_t> wake_ms) override {
        if (!pending_.empty()) return;
        int timeout_ms = -1;
        if (wake_ms) {
            const std::uint64_t now = SDL_GetTicks64();
            timeout_ms = static_cast<int>(std::min<std::uint64_t>(
                *wake_ms > now ? *wake_ms - now : 0, std::numeric_limits<int>::max()));
        }
        SDL_Event sdl{};
        if (SDL_WaitEventTimeout(&sdl, timeout_ms) != 0) translate(sdl);
    }

    Screen* screen() override { return this; }

    OutputSize output_size() override { return canvas_->output_size(); }
    void show_frame(const Frame& frame, const std::vector<PixelRect>& changed) override {
        canvas_->show_frame(frame, changed);
    }
    void place_picture(const PictureLayout& layout) override { canvas_->place_picture(layout); }
    void show_boxes(const std::vector<ScreenBox>& boxes) override { canvas_->show_boxes(boxes); }
    void show_info(const Frame* image, const PixelRect& band, int scale,
                   const std::string& /*text*/) override {
        canvas_->show_info(image, band.x, band.y, scale);
    }
    void show_notice(const Frame* image, int x, int y, int scale,
                     const std::string& /*text*/) override {
        canvas_->show_notice(image, x, y, scale);
    }
    void present() override { canvas_->present(); }

    void set_title(const std::string& utf8) override {
        SDL_SetWindowTitle(handle_.window, utf8.c_str());
    }
    void toggle_fullscreen() override { fullscreen_->toggle(); }

    // F12: the screen as the program drew it and the window as it shows it, side by side.
    std::string save_screenshot(const Shown& shown) override {
        const OutputSize out = output_size();
        const WindowPicture window(shown.vga, shown.frame, out.w, out.h, shown.rule,
                                   shown.shown_info());
        return platform::save_screenshot(shown.frame, &window);
    }

  private:
    // The window at the wanted scale, or the largest that fits the desktop with its decorations,
    // which a window manager tells once the window is up.
    void open_window(int wanted) {
        SDL_Rect usable{};
        const bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0;
        const auto size_for = [&](int border_w, int border_h) {
            return window_size(
                known ? fitting_scale(wanted, usable.w, usable.h, border_w, border_h, true)
                      : std::max(1, wanted),
                true);
        };
        const WindowSize first = size_for(0, 0);
        handle_.window = SDL_CreateWindow("vgapal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          first.w, first.h, SDL_WINDOW_RESIZABLE);
        if (handle_.window == nullptr) throw NoDisplay(SDL_GetError());
        const WindowSize smallest = window_size(1, true);
        SDL_SetWindowMinimumSize(handle_.window, smallest.w, smallest.h);
        if (!known || !window_manager_present(handle_.window)) return;
        SDL_PumpEvents();
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(handle_.window, &top, &left, &bottom, &right) != 0 ||
            top + left + bottom + right == 0) {
            top = kDecorationAllowance;
        }
        const WindowSize fitted = size_for(left + right, top + bottom);
        if (fitted.w != first.w || fitted.h != first.h) {
            SDL_SetWindowSize(handle_.window, fitted.w, fitted.h);
            SDL_SetWindowPosition(handle_.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }

    void push(HostEvent::Kind kind) {
        HostEvent event;
        event.kind = kind;
        pending_.push_back(std::move(event));
    }

    // A window position (in SDL's window coordinates) in the output's pixels.
    void to_output(int window_x, int window_y, HostEvent& event) const {
        int win_w = 0, win_h = 0;
        SDL_GetWindowSize(handle_.window, &win_w, &win_h);
        const OutputSize out = canvas_->output_size();
        event.x = win_w > 0 ? static_cast<int>(static_cast<long>(window_x) * out.w / win_w) : -1;
        event.y = win_h > 0 ? static_cast<int>(static_cast<long>(window_y) * out.h / win_h) : -1;
    }

    // One SDL event as the presenter's events: the window's close, its keys and the mouse.
    void translate(const SDL_Event& sdl) {
        switch (sdl.type) {
            case SDL_QUIT:
                push(HostEvent::Kind::Close);
                break;
            case SDL_WINDOWEVENT:
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                canvas_->invalidate();
                push(HostEvent::Kind::Redraw);
                break;
            case SDL_KEYDOWN:
                key_down(sdl.key);
                break;
            case SDL_TEXTINPUT:
                for (const char c : text_to_cp437(sdl.text.text)) {
                    HostEvent event;
                    event.kind = HostEvent::Kind::Key;
                    event.key = static_cast<unsigned char>(c);
                    pending_.push_back(std::move(event));
                }
                break;
            case SDL_MOUSEBUTTONDOWN: {
                if (sdl.button.button != SDL_BUTTON_LEFT) break;
                HostEvent event;
                event.kind = HostEvent::Kind::Click;
                event.count = sdl.button.clicks;
                to_output(sdl.button.x, sdl.button.y, event);
                pending_.push_back(std::move(event));
                break;
            }
            case SDL_MOUSEWHEEL: {
                HostEvent event;
                event.kind = HostEvent::Kind::Wheel;
                event.count =
                    sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -sdl.wheel.y : sdl.wheel.y;
                to_output(sdl.wheel.mouseX, sdl.wheel.mouseY, event);
                pending_.push_back(std::move(event));
                break;
            }
            case SDL_DROPFILE:
                // SDL hands the path over to free.
                if (sdl.drop.file != nullptr) {
                    HostEvent event;
                    event.kind = HostEvent::Kind::Drop;
                    event.path = sdl.drop.file;
                    SDL_free(sdl.drop.file);
                    pending_.push_back(std::move(event));
                }
                break;
            default:
                break;
        }
    }

    // The window's own keys (Alt+Enter, F11, F12) once a press, the rest to the keyboard.
    void key_down(const SDL_KeyboardEvent& key) {
        const SDL_Keysym& keysym = key.keysym;
        const bool enter = keysym.sym == SDLK_RETURN || keysym.sym == SDLK_KP_ENTER;
        if (enter && (keysym.mod & KMOD_ALT) != 0) {
            if (key.repeat == 0) push(HostEvent::Kind::ToggleFullscreen);
        } else if (keysym.sym == SDLK_F12) {
            if (key.repeat == 0) push(HostEvent::Kind::Screenshot);
        } else if (keysym.sym == SDLK_F11) {
            if (key.repeat == 0) push(HostEvent::Kind::ToggleInfo);
        } else if (const auto code = translate_key_down(keysym)) {
            HostEvent event;
            event.kind = HostEvent::Kind::Key;
            event.key = *code;
            pending_.push_back(std::move(event));
        }
    }

    SdlSession session_;
    WindowHandle handle_;
    std::optional<Fullscreen> fullscreen_;
    std::unique_ptr<SdlCanvas> canvas_;
    std::deque<HostEvent> pending_;  // what one SDL event made, not yet taken
};

}  // namespace

SdlHost::SdlHost(const WindowOptions& options)
    : Presenter(std::make_unique<SdlSeam>(options),
                {options.integer_scale ? ScaleRule::Integer : ScaleRule::Sharp, options.notices}) {}

// With VGAPAL_WINDOW_COUNTERS naming a file, the window writes there how it drew and what it
// counted, for the benchmark and the tests of its ways of drawing.
SdlHost::~SdlHost() {
    const char* path = SDL_getenv("VGAPAL_WINDOW_COUNTERS");
    if (path == nullptr || path[0] == '\0') return;
    const auto& canvas = static_cast<const SdlSeam&>(seam()).canvas();
    const PresenterCounters& c = counters();
    std::ofstream(path, std::ios::trunc)
        << "drawing " << canvas.drawing() << "\nrenderer " << canvas.renderer() << "\ninputs "
        << c.inputs << "\nframes " << c.frames << "\nbusy_us " << c.busy_us << "\n";
}

}  // namespace platform
