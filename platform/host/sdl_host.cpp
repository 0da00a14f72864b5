// The window host: presents the emulated display in an SDL2 window, sharply scaled to its 4:3
// place with the information line under it, turns key, mouse and drop events into the keyboard's
// queue and sleeps on SDL events until a key, the deadline or the end of a notice comes, never
// spinning. The picture's place is worked out from the renderer's output size at every frame, so
// it fits whatever size the window really has.
#define SDL_MAIN_HANDLED
#include "platform/host/sdl_host.hpp"

#include <SDL.h>

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

#include "platform/host/host_timing.hpp"
#include "platform/host/info_line_image.hpp"
#include "platform/host/notice_image.hpp"
#include "platform/host/picture_layout.hpp"
#include "platform/host/screen_boxes.hpp"
#include "platform/host/screenshot_file.hpp"
#include "platform/host/sdl_fullscreen.hpp"
#include "platform/host/sdl_keys.hpp"
#include "platform/host/sharp_scale.hpp"
#include "platform/host/text_input.hpp"
#include "platform/host/window_picture.hpp"
#include "platform/pc/frame.hpp"
#include "platform/pc/keyboard_buffer.hpp"
#include "platform/pc/vga.hpp"

namespace platform {

namespace {

// Room left for the window's decorations when the start size is fitted to the desktop.
constexpr int kDecorationAllowance = 64;

int start_scale(int wanted, bool info_line) {
    int scale = std::max(1, wanted);
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        while (scale > 1) {
            const WindowSize size = window_size(scale, info_line);
            if (size.w <= usable.w && size.h + kDecorationAllowance <= usable.h) break;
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

// Which video drivers SDL may try, chosen before it tries any: a Wayland driver that is asked to
// connect without its runtime folder prints to standard error before the program can say what is
// wrong, so it is tried only where it can connect, and with neither display there is nothing to
// try. SDL_VIDEODRIVER in the environment still chooses.
void choose_video_driver() {
    if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) return;
    const auto set = [](const char* name) {
        const char* value = SDL_getenv(name);
        return value != nullptr && value[0] != '\0';
    };
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
    const bool wayland_reachable =
        set("WAYLAND_DISPLAY") &&
        (wayland[0] == '/' || (set("XDG_RUNTIME_DIR") && runtime[0] == '/'));
    if (wayland_reachable) return;
    if (!set("DISPLAY")) throw NoDisplay("no X11 or Wayland display");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
}

SDL_Texture* texture_of(SDL_Renderer* renderer, const Frame& image) {
    if (image.width <= 0 || image.height <= 0) return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB24,
                                             SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (texture != nullptr) SDL_UpdateTexture(texture, nullptr, image.rgb.data(), image.width * 3);
    return texture;
}

}  // namespace

struct SdlHost::Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;  // the picture, sharply scaled to its place
    int texture_width = 0;
    int texture_height = 0;
    Frame frame;
    Frame scaled;
    std::optional<std::uint64_t> shown_generation;
    std::optional<std::uint64_t> scaled_generation;
    bool needs_present = true;
    std::uint64_t start_ms = 0;
    std::uint64_t last_present_ms = 0;
    ScaleRule scale_rule = ScaleRule::Sharp;
    PictureLayout layout;  // as last presented
    std::optional<Fullscreen> fullscreen;

    bool notices = true;
    std::string notice_text;  // code page 437
    SDL_Texture* notice_texture = nullptr;
    std::uint64_t notice_until_ms = 0;

    int shown_mode = -1;        // the mode of the picture on the window
    int first_click_mode = -1;  // the mode a double click's first click landed in

    bool info_on = true;  // F11 shows and hides the information line
    InfoLine info;
    SDL_Texture* info_texture = nullptr;  // made at the next frame from `info`

    ~Window() {
        if (info_texture != nullptr) SDL_DestroyTexture(info_texture);
        if (notice_texture != nullptr) SDL_DestroyTexture(notice_texture);
        if (texture != nullptr) SDL_DestroyTexture(texture);
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_Quit();
    }

    void show_notice(const std::string& utf8) {
        if (!notices) return;
        notice_text = text_to_cp437(utf8.c_str());
        if (notice_texture != nullptr) SDL_DestroyTexture(notice_texture);
        notice_texture = nullptr;  // made at the next frame, when the picture's width is known
        notice_until_ms = SDL_GetTicks64() + kNoticeDuration_ms;
        needs_present = true;
    }

    // A notice whose time is over leaves the picture at the next frame.
    void expire_notice() {
        if (notice_until_ms == 0 || SDL_GetTicks64() < notice_until_ms) return;
        notice_until_ms = 0;
        notice_text.clear();
        if (notice_texture != nullptr) SDL_DestroyTexture(notice_texture);
        notice_texture = nullptr;
        needs_present = true;
    }

    void draw_notice() {
        if (notice_until_ms == 0 || layout.picture.w <= 0) return;
        const int scale = std::max(1, layout.picture.h / kNoticeHeightPerScale);
        if (notice_texture == nullptr) {
            const int columns = layout.picture.w / (8 * scale) - 4;
            const Frame image = notice_image(notice_text, columns);
            notice_texture = texture_of(renderer, image);
        }
        if (notice_texture == nullptr) return;
        int w = 0, h = 0;
        SDL_QueryTexture(notice_texture, nullptr, nullptr, &w, &h);
        const PixelRect& p = layout.picture;
        const SDL_Rect where{p.x + (p.w - w * scale) / 2, p.y + p.h - (h + 8) * scale, w * scale,
                             h * scale};
        SDL_RenderCopy(renderer, notice_texture, nullptr, &where);
    }

    void show_info(const InfoLine& line) {
        if (line == info) return;
        if (line.boxes != info.boxes) scaled_generation.reset();  // the marks are in the picture
        info = line;
        drop_info_texture();
        needs_present = true;
    }

    void drop_info_texture() {
        if (info_texture != nullptr) SDL_DestroyTexture(info_texture);
        info_texture = nullptr;
    }

    void toggle_info() {
        info_on = !info_on;
        scaled_generation.reset();
        drop_info_texture();
        needs_present = true;
    }

    // The information line in its band, drawn at the band's scale.
    void draw_info(const Vga& vga) {
        if (!info_on || layout.info_scale <= 0) return;
        if (info_texture == nullptr) {
            info_texture =
                texture_of(renderer, info_line_image(info, info_columns(layout), vga.registers()));
        }
        if (info_texture == nullptr) return;
        int w = 0, h = 0;
        SDL_QueryTexture(info_texture, nullptr, nullptr, &w, &h);
        const SDL_Rect where{layout.info.x, layout.info.y, w * layout.info_scale,
                             h * layout.info_scale};
        SDL_RenderCopy(renderer, info_texture, nullptr, &where);
    }

    // The picture at the layout's size, scaled afresh when the display or the place changed.
    bool update_texture(const Vga& vga) {
        const PixelRect& p = layout.picture;
        if (p.w <= 0 || p.h <= 0) return false;
        if (texture != nullptr && scaled_generation == vga.generation() && texture_width == p.w &&
            texture_height == p.h)
            return true;
        sharp_scale(frame, layout.factor_x, layout.factor_y, p.w, p.h, scaled);
        if (info_on) mark_screen_boxes(scaled, frame.width, frame.height, info.boxes);
        if (texture == nullptr || texture_width != p.w || texture_height != p.h) {
            if (texture != nullptr) SDL_DestroyTexture(texture);
            texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB24,
                                        SDL_TEXTUREACCESS_STREAMING, p.w, p.h);
            texture_width = p.w;
            texture_height = p.h;
        }
        if (texture == nullptr) return false;
        SDL_UpdateTexture(texture, nullptr, scaled.rgb.data(), p.w * 3);
        scaled_generation = vga.generation();
        return true;
    }

    void present(const Vga& vga) {
        expire_notice();
        if (shown_generation != vga.generation()) {
            render_frame_into(vga, frame);
            shown_generation = vga.generation();
            shown_mode = vga.mode();
            // A swatch of the line shows its register's colour as it is now.
            drop_info_texture();
            needs_present = true;
        }
        if (!needs_present) return;
        int out_w = 0, out_h = 0;
        SDL_GetRendererOutputSize(renderer, &out_w, &out_h);
        const PictureLayout now =
            layout_picture(out_w, out_h, frame.width, frame.height, scale_rule, info_on);
        if (now.picture != layout.picture) {
            // The notice's size follows the picture's.
            if (notice_texture != nullptr) SDL_DestroyTexture(notice_texture);
            notice_texture = nullptr;
        }
        if (now.info != layout.info) drop_info_texture();
        layout = now;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        if (update_texture(vga)) {
            const SDL_Rect where{layout.picture.x, layout.picture.y, layout.picture.w,
                                 layout.picture.h};
            SDL_RenderCopy(renderer, texture, nullptr, &where);
        }
        draw_info(vga);
        draw_notice();
        SDL_RenderPresent(renderer);
        needs_present = false;
        last_present_ms = SDL_GetTicks64();
    }

    // F12: the screen as the program drew it and the window as it shows it, side by side.
    void screenshot(const Vga& vga) {
        int out_w = 0, out_h = 0;
        SDL_GetRendererOutputSize(renderer, &out_w, &out_h);
        const Frame shown = window_picture(vga, out_w, out_h, scale_rule,
                                           info_on ? std::optional<InfoLine>(info) : std::nullopt);
        show_notice(save_screenshot(vga, &shown));
    }

    void toggle_fullscreen() {
        fullscreen->toggle();
        needs_present = true;
    }

    // A window position (in SDL's window coordinates) as a pixel of the emulated picture.
    bool picture_pixel(int window_x, int window_y, int& x, int& y) const {
        int win_w = 0, win_h = 0, out_w = 0, out_h = 0;
        SDL_GetWindowSize(window, &win_w, &win_h);
        SDL_GetRendererOutputSize(renderer, &out_w, &out_h);
        if (win_w <= 0 || win_h <= 0) return false;
        const int out_x = static_cast<int>(static_cast<long>(window_x) * out_w / win_w);
        const int out_y = static_cast<int>(static_cast<long>(window_y) * out_h / win_h);
        return frame_pixel_at(layout, frame.width, frame.height, out_x, out_y, x, y);
    }

    void click(const SDL_MouseButtonEvent& button, Keyboard& keyboard) {
        if (button.button != SDL_BUTTON_LEFT) return;
        PointerEvent event;
        if (!picture_pixel(button.x, button.y, event.x, event.y)) return;
        // The second click of a pair counts as a double click only on the screen the first one
        // hit: a double click on a menu item must not also take an entry of the list it opens.
        const bool second = button.clicks == 2 && first_click_mode == shown_mode;
        if (button.clicks == 1) first_click_mode = shown_mode;
        event.kind = second ? PointerEvent::Kind::DoubleClick : PointerEvent::Kind::Click;
        event.mode = shown_mode;
        keyboard.point(event);
    }

    void wheel(const SDL_MouseWheelEvent& wheel, Keyboard& keyboard) {
        int steps = wheel.y;
        if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
        if (steps == 0) return;
        PointerEvent event;
        event.kind = PointerEvent::Kind::Wheel;
        event.wheel_steps = steps;
        event.mode = shown_mode;
        if (picture_pixel(wheel.mouseX, wheel.mouseY, event.x, event.y)) keyboard.point(event);
    }

    // A file dropped on the window, for the screen it landed on; SDL hands the path over to free.
    void drop(char* file, Keyboard& keyboard) {
        if (file == nullptr) return;
        PointerEvent event;
        event.kind = PointerEvent::Kind::Drop;
        event.host_path = file;
        event.mode = shown_mode;
        SDL_free(file);
        keyboard.point(event);
    }

    // One event: keys and the mouse to the keyboard's queue, the host's own keys handled here,
    // the window's close as Esc or as the end of the program.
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
                    if (event.key.repeat == 0) screenshot(vga);
                } else if (keysym.sym == SDLK_F11) {
                    if (event.key.repeat == 0) toggle_info();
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
            case SDL_MOUSEBUTTONDOWN:
                click(event.button, keyboard);
                break;
            case SDL_MOUSEWHEEL:
                wheel(event.wheel, keyboard);
                break;
            case SDL_DROPFILE:
                drop(event.drop.file, keyboard);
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
    window_ = std::make_unique<Window>();  // from here on its destructor shuts SDL down
    if (!on_a_display()) throw NoDisplay("no X11 or Wayland display");
    window_->scale_rule = options.integer_scale ? ScaleRule::Integer : ScaleRule::Sharp;
    window_->notices = options.notices;

    const WindowSize size = window_size(start_scale(options.scale, window_->info_on), true);
    window_->window = SDL_CreateWindow("vgapal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       size.w, size.h, SDL_WINDOW_RESIZABLE);
    if (window_->window == nullptr) throw NoDisplay(SDL_GetError());
    const WindowSize smallest = window_size(1, true);
    SDL_SetWindowMinimumSize(window_->window, smallest.w, smallest.h);

    window_->renderer = SDL_CreateRenderer(window_->window, -1,
                                           SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (window_->renderer == nullptr) {
        window_->renderer = SDL_CreateRenderer(window_->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (window_->renderer == nullptr) throw NoDisplay(SDL_GetError());
    window_->fullscreen.emplace(window_->window);
    if (options.fullscreen) window_->fullscreen->enter();
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    SDL_StartTextInput();
    window_->start_ms = SDL_GetTicks64();
}

SdlHost::~SdlHost() = default;

std::uint64_t SdlHost::ticks() {
    return ticks_of_ms(SDL_GetTicks64() - window_->start_ms);
}

void SdlHost::notice(const std::string& utf8) {
    window_->show_notice(utf8);
}

void SdlHost::show_info_line(const InfoLine& line) {
    window_->show_info(line);
}

void SdlHost::set_title(const std::string& utf8) {
    const std::string title = utf8.empty() ? "vgapal" : "vgapal - " + utf8;
    if (title != SDL_GetWindowTitle(window_->window)) {
        SDL_SetWindowTitle(window_->window, title.c_str());
    }
}

void SdlHost::wait(Vga& vga, Keyboard& keyboard, std::optional<std::uint64_t> deadline_tick) {
    Window& w = *window_;
    const std::uint64_t inputs_at_start = keyboard.inputs();
    for (;;) {
        w.present(vga);
        SDL_Event event{};
        while (SDL_PollEvent(&event) != 0) w.handle(event, vga, keyboard, close_acts_as_esc_);
        if (keyboard.inputs() != inputs_at_start) return;
        if (w.needs_present) continue;

        const std::uint64_t now_ms = SDL_GetTicks64();
        std::optional<std::uint64_t> wake_ms;  // host clock; nothing: until an event comes
        if (deadline_tick) {
            const std::uint64_t due_ms = w.start_ms + ms_of_tick(*deadline_tick);
            if (now_ms >= due_ms) return;
            wake_ms = due_ms;
        }
        if (w.notice_until_ms != 0) {
            wake_ms = wake_ms ? std::min(*wake_ms, w.notice_until_ms) : w.notice_until_ms;
        }
        int timeout_ms = -1;
        if (wake_ms) {
            timeout_ms = static_cast<int>(std::min<std::uint64_t>(
                *wake_ms > now_ms ? *wake_ms - now_ms : 0, std::numeric_limits<int>::max()));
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
