// The window host: presents the emulated display in an SDL2 window, turns key events into the
// keyboard buffer and sleeps on SDL events until a key or the deadline comes, never spinning.
#define SDL_MAIN_HANDLED
#include "platform/host/sdl_host.hpp"

#include <SDL.h>

#include <algorithm>
#include <limits>
#include <string_view>

#include "platform/pc/frame.hpp"
#include "platform/pc/keyboard.hpp"
#include "platform/host/sdl_keys.hpp"
#include "platform/host/sdl_screenshot.hpp"
#include "platform/pc/vga.hpp"

namespace platform {

namespace {

// The picture fills a 4:3 area, as on a VGA monitor, whatever the mode's own pixel count; the
// window letterboxes it.
constexpr int kAspectWidth = 640;
constexpr int kAspectHeight = 480;
constexpr int kBaseWidth = 320;
constexpr int kBaseHeight = 240;
// Room left for the window's decorations when the start size is fitted to the desktop.
constexpr int kDecorationAllowance = 64;
// While the program works without waiting, show its progress at most this often.
constexpr std::uint64_t kPumpPresentInterval_ms = 40;

constexpr std::uint64_t kTimerHz = 1193182;
constexpr std::uint64_t kTimerDivisor = 65536;

std::uint64_t ticks_of_ms(std::uint64_t ms) {
    return ms * kTimerHz / (kTimerDivisor * 1000);
}

// The first millisecond at which the tick count reaches `tick`.
std::uint64_t ms_of_tick(std::uint64_t tick) {
    return (tick * kTimerDivisor * 1000 + kTimerHz - 1) / kTimerHz;
}

int start_scale(int wanted) {
    int scale = std::max(1, wanted);
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        while (scale > 1 && (kBaseWidth * scale > usable.w ||
                             kBaseHeight * scale + kDecorationAllowance > usable.h)) {
            --scale;
        }
    }
    return scale;
}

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

}  // namespace

struct SdlHost::Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int texture_width = 0;
    int texture_height = 0;
    Frame frame;
    std::optional<std::uint64_t> shown_generation;
    bool needs_present = true;
    std::uint64_t start_ms = 0;
    std::uint64_t last_present_ms = 0;

    ~Window() {
        if (texture != nullptr) SDL_DestroyTexture(texture);
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_Quit();
    }

    void present(const Vga& vga) {
        if (shown_generation != vga.generation()) {
            render_frame_into(vga, frame);
            if (texture == nullptr || texture_width != frame.width ||
                texture_height != frame.height) {
                if (texture != nullptr) SDL_DestroyTexture(texture);
                texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB24,
                                            SDL_TEXTUREACCESS_STREAMING, frame.width, frame.height);
                texture_width = frame.width;
                texture_height = frame.height;
            }
            if (texture == nullptr) {
                needs_present = false;  // nothing to show; wait for the next change
                return;
            }
            SDL_UpdateTexture(texture, nullptr, frame.rgb.data(), frame.width * 3);
            shown_generation = vga.generation();
            needs_present = true;
        }
        if (texture == nullptr) needs_present = false;
        if (!needs_present) return;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        needs_present = false;
        last_present_ms = SDL_GetTicks64();
    }

    void toggle_fullscreen() {
        const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
        SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
        needs_present = true;
    }

    // One event: keys to the keyboard, the host's own keys handled here, the window's close as
    // Esc or as the end of the program.
    void handle(const SDL_Event& event, const Vga& vga, Keyboard& keyboard,
                bool close_acts_as_esc) {
        switch (event.type) {
            case SDL_QUIT:
                if (!close_acts_as_esc) throw QuitRequested{};
                keyboard.press(key::Esc);
                break;
            case SDL_WINDOWEVENT:
                needs_present = true;
                break;
            case SDL_KEYDOWN: {
                const SDL_Keysym& keysym = event.key.keysym;
                const bool enter = keysym.sym == SDLK_RETURN || keysym.sym == SDLK_KP_ENTER;
                if (enter && (keysym.mod & KMOD_ALT) != 0) {
                    if (event.key.repeat == 0) toggle_fullscreen();
                } else if (keysym.sym == SDLK_F12) {
                    if (event.key.repeat == 0) save_screenshot(vga);
                } else if (const auto code = translate_key_down(keysym)) {
                    keyboard.press(*code);
                }
                break;
            }
            case SDL_TEXTINPUT:
                for (const char c : text_to_cp437(event.text.text)) {
                    keyboard.press(static_cast<unsigned char>(c));
                }
                break;
            default:
                break;
        }
    }
};

SdlHost::SdlHost(const WindowOptions& options) {
    SDL_SetMainReady();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // crisp pixels, as the monitor showed them
    // A 640 x 400 picture at most needs no graphics library: SDL's own renderer into the window's
    // plain frame buffer keeps OpenGL and its shader compiler (tens of MiB) out of the process.
    // SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION in the environment still choose others.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw NoDisplay(SDL_GetError());
    window_ = std::make_unique<Window>();  // from here on its destructor shuts SDL down
    if (!on_a_display()) throw NoDisplay("no X11 or Wayland display");

    const int scale = start_scale(options.scale);
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_->window = SDL_CreateWindow("vgapal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       kBaseWidth * scale, kBaseHeight * scale, flags);
    if (window_->window == nullptr) throw NoDisplay(SDL_GetError());
    SDL_SetWindowMinimumSize(window_->window, kBaseWidth, kBaseHeight);

    window_->renderer = SDL_CreateRenderer(window_->window, -1,
                                           SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (window_->renderer == nullptr) {
        window_->renderer = SDL_CreateRenderer(window_->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (window_->renderer == nullptr) throw NoDisplay(SDL_GetError());
    SDL_RenderSetLogicalSize(window_->renderer, kAspectWidth, kAspectHeight);
    if (options.fullscreen) SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    window_->start_ms = SDL_GetTicks64();
}

SdlHost::~SdlHost() = default;

std::uint64_t SdlHost::ticks() {
    return ticks_of_ms(SDL_GetTicks64() - window_->start_ms);
}

void SdlHost::wait(Vga& vga, Keyboard& keyboard, std::optional<std::uint64_t> deadline_tick) {
    Window& w = *window_;
    const std::uint64_t presses_at_start = keyboard.presses();
    for (;;) {
        w.present(vga);
        SDL_Event event{};
        while (SDL_PollEvent(&event) != 0) w.handle(event, vga, keyboard, close_acts_as_esc_);
        if (keyboard.presses() != presses_at_start) return;
        if (w.needs_present) continue;

        int timeout_ms = -1;  // no deadline: until an event comes
        if (deadline_tick) {
            const std::uint64_t elapsed_ms = SDL_GetTicks64() - w.start_ms;
            const std::uint64_t due_ms = ms_of_tick(*deadline_tick);
            if (elapsed_ms >= due_ms) return;
            timeout_ms = static_cast<int>(
                std::min<std::uint64_t>(due_ms - elapsed_ms, std::numeric_limits<int>::max()));
        }
        if (SDL_WaitEventTimeout(&event, timeout_ms) != 0) {
            w.handle(event, vga, keyboard, close_acts_as_esc_);
        }
    }
}

void SdlHost::pump(Vga& vga, Keyboard& keyboard) {
    Window& w = *window_;
    SDL_Event event{};
    while (SDL_PollEvent(&event) != 0) w.handle(event, vga, keyboard, close_acts_as_esc_);
    if (SDL_GetTicks64() - w.last_present_ms >= kPumpPresentInterval_ms) w.present(vga);
}

}  // namespace platform
