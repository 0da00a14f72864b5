// The canvas host: the presenter's seam of the page. Events come from web_screen.js one record at
// a time; frames go to it as RGBA pixels, with their 4:3 place and the whole numbers of the sharp
// scaling's first step, and the information line under them; a sleep waits in the page's event
// loop for the next event or the wake-up time.
#include "platform/host/web_host.hpp"

#include <emscripten.h>

#include <cstdint>
#include <ctime>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/dom_keys.hpp"
#include "platform/host/presenter.hpp"
#include "platform/host/screenshot.hpp"
#include "platform/pc/frame.hpp"

namespace platform {

namespace {

// One event of the page, as web_screen.js writes it.
struct WebEvent {
    enum Kind : std::int32_t {
        None = 0,
        Key = 1,
        Press = 2,
        Wheel = 3,
        Resize = 4,
        Info = 5,
        Notice = 6,  // the page has a notice of its own (storage): web_page_notice gives it
        Drop = 7,    // a file put in by a drop or Open files: web_dropped_file gives its path
    };
    std::int32_t kind = None;
    std::int32_t x = 0, y = 0;  // Press, Wheel: in device pixels of the screen area
    std::int32_t detail = 0;    // Press: the click count; Wheel: steps, positive away from the user
    std::int32_t flags = 0;     // Key: the modifiers and the repeat
    char key[48] = {};          // Key: KeyboardEvent.key in UTF-8
};
constexpr std::int32_t kCtrl = 1, kAlt = 2, kShift = 4, kMeta = 8, kRepeat = 16;
constexpr int kNoticeBytes = 1024;  // a notice's UTF-8, as long as a notice box can show
constexpr int kPathBytes = 4096;    // a dropped file's host path

}  // namespace

}  // namespace platform

// clang-format off
EM_JS(int, web_has_screen, (), { return Module.vgapalScreen ? 1 : 0; });
EM_JS(int, web_next_event, (void* out), { return Module.vgapalScreen.take(out); });
EM_ASYNC_JS(void, web_wait_event, (double timeout_ms), {
    await Module.vgapalScreen.waitForEvent(timeout_ms);
});
EM_JS(void, web_screen_size, (int* size), { Module.vgapalScreen.measure(size); });
EM_JS(void, web_present, (const void* rgba, int width, int height), {
    Module.vgapalScreen.present(rgba, width, height);
});
EM_JS(void, web_place, (int x, int y, int width, int height, int factor_x, int factor_y), {
    Module.vgapalScreen.place(x, y, width, height, factor_x, factor_y);
});
EM_JS(void, web_show_info, (const void* rgba, int width, int height, int x, int y, int scale), {
    Module.vgapalScreen.showInfo(rgba, width, height, x, y, scale);
});
EM_JS(void, web_hide_info, (), { Module.vgapalScreen.hideInfo(); });
EM_JS(void, web_set_boxes, (const int* data, int count), {
    Module.vgapalScreen.setBoxes(data, count);
});
EM_JS(void, web_info_text, (const char* utf8), {
    Module.vgapalScreen.infoText(UTF8ToString(utf8));
});
EM_JS(void, web_show_notice, (const void* rgba, int width, int height, int x, int y, int scale), {
    Module.vgapalScreen.showNotice(rgba, width, height, x, y, scale);
});
EM_JS(void, web_hide_notice, (), { Module.vgapalScreen.hideNotice(); });
// The notice as the page shows it (its own folders as the program's drive paths), written into
// `out`; the page keeps the text for its own use.
EM_JS(void, web_notice_text, (const char* utf8, char* out, int size), {
    stringToUTF8(Module.vgapalScreen.noticeText(UTF8ToString(utf8)), out, size);
});
EM_JS(void, web_page_notice, (char* out, int size), {
    stringToUTF8(Module.vgapalScreen.takePageNotice(), out, size);
});
EM_JS(void, web_dropped_file, (char* out, int size), {
    stringToUTF8(Module.vgapalScreen.takeDroppedFile(), out, size);
});
EM_JS(void, web_set_title, (const char* utf8), {
    Module.vgapalScreen.setTitle(UTF8ToString(utf8));
});
EM_JS(void, web_toggle_fullscreen, (), { Module.vgapalScreen.toggleFullscreen(); });
EM_JS(void, web_save_screenshot, (const char* name), {
    Module.vgapalScreen.saveScreenshot(UTF8ToString(name));
});
EM_JS(void, web_note_wait, (int waiting), { Module.vgapalScreen.noteWait(waiting); });
EM_JS(void, web_finished, (), { Module.vgapalScreen.finished(); });
EM_JS(double, web_now_ms, (), { return performance.now(); });
// clang-format on

namespace platform {

namespace {

// A frame of RGB triples as the RGBA pixels a canvas takes.
void to_rgba(const Frame& frame, std::vector<std::uint8_t>& rgba) {
    const std::size_t pixels = frame.rgb.size() / 3;
    rgba.resize(pixels * 4);
    const std::uint8_t* in = frame.rgb.data();
    std::uint8_t* out = rgba.data();
    for (std::size_t i = 0; i < pixels; ++i, in += 3, out += 4) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        out[3] = 255;
    }
}

// The page as the presenter's seam: its events, its clock and its canvases.
class WebSeam : public HostSeam, public Screen {
  public:
    std::uint64_t now_ms() override { return static_cast<std::uint64_t>(web_now_ms()); }

    bool next_event(const Shown& /*shown*/, HostEvent& event) override {
        while (pending_.empty()) {
            WebEvent record;
            if (web_next_event(&record) == 0) return false;
            translate(record);
        }
        event = std::move(pending_.front());
        pending_.pop_front();
        return true;
    }

    void sleep_until(std::optional<std::uint64_t> wake_ms) override {
        if (!pending_.empty()) return;
        const std::uint64_t now = now_ms();
        web_note_wait(1);
        web_wait_event(wake_ms ? static_cast<double>(*wake_ms > now ? *wake_ms - now : 0) : -1.0);
        web_note_wait(0);
    }

    void yield() override { web_wait_event(0.0); }
    // The notice as the page shows it: its own folders as the program's drive paths.
    std::string said(const std::string& utf8) override {
        char shown[kNoticeBytes] = {};
        web_notice_text(utf8.c_str(), shown, kNoticeBytes);
        return shown;
    }
    void finished(const Shown& /*shown*/) override { web_finished(); }
    Screen* screen() override { return this; }

    OutputSize output_size() override {
        int size[2] = {0, 0};
        web_screen_size(size);
        return {size[0], size[1]};
    }

    void show_frame(const Frame& frame, const std::vector<PixelRect>& /*changed*/) override {
        to_rgba(frame, rgba_);
        web_present(rgba_.data(), frame.width, frame.height);
    }

    void place_picture(const PictureLayout& layout) override {
        const PixelRect& p = layout.picture;
        web_place(p.x, p.y, p.w, p.h, layout.factor_x, layout.factor_y);
    }

    // The boxes are marked over the whole-number step of the picture, as the window marks them.
    void show_boxes(const std::vector<ScreenBox>& boxes) override {
        std::vector<int> data;
        for (const ScreenBox& box : boxes) {
            data.insert(data.end(), {box.kind == ScreenBox::Kind::Cursor ? 0 : 1, box.x1, box.y1,
                                     box.x2, box.y2});
        }
        web_set_boxes(data.data(), static_cast<int>(data.size() / 5));
    }

    void show_info(const Frame* image, const PixelRect& band, int scale,
                   const std::string& text) override {
        if (image == nullptr) {
            web_hide_info();
            return;
        }
        std::vector<std::uint8_t> rgba;
        to_rgba(*image, rgba);
        web_info_text(text.c_str());
        web_show_info(rgba.data(), image->width, image->height, band.x, band.y, scale);
    }

    // A notice without a picture of its own is on the information line (or in the title): the
    // page hears that it is shown all the same.
    void show_notice(const Frame* image, int x, int y, int scale,
                     const std::string& text) override {
        if (text.empty()) {
            web_hide_notice();
            return;
        }
        if (image == nullptr) {
            web_show_notice(nullptr, 0, 0, 0, 0, 0);
            return;
        }
        std::vector<std::uint8_t> rgba;
        to_rgba(*image, rgba);
        web_show_notice(rgba.data(), image->width, image->height, x, y, scale);
    }

    void present() override {}
    void set_title(const std::string& utf8) override { web_set_title(utf8.c_str()); }
    void toggle_fullscreen() override { web_toggle_fullscreen(); }

    // The screen as the program drew it, offered as a download, said as the window says where it
    // saved one.
    std::string save_screenshot(const Shown& /*shown*/) override {
        const std::string name = screenshot_name(std::time(nullptr));
        web_save_screenshot(name.c_str());
        return "Screenshot: " + name + " (a download)";
    }

  private:
    void translate(const WebEvent& record) {
        HostEvent event;
        switch (record.kind) {
            case WebEvent::Key:
                key_down(record);
                return;
            case WebEvent::Press:
                event.kind = HostEvent::Kind::Click;
                event.count = record.detail;
                break;
            case WebEvent::Wheel:
                event.kind = HostEvent::Kind::Wheel;
                event.count = record.detail;
                break;
            case WebEvent::Resize:
                event.kind = HostEvent::Kind::Redraw;
                break;
            case WebEvent::Info:
                event.kind = HostEvent::Kind::ToggleInfo;
                break;
            case WebEvent::Notice: {  // the page's own (storage)
                char text[kNoticeBytes] = {};
                web_page_notice(text, kNoticeBytes);
                event.kind = HostEvent::Kind::Notice;
                event.text = text;
                break;
            }
            case WebEvent::Drop: {  // a file the user brought, as a file dropped on the window
                char path[kPathBytes] = {};
                web_dropped_file(path, kPathBytes);
                event.kind = HostEvent::Kind::Drop;
                event.path = path;
                break;
            }
            default:
                return;
        }
        event.x = record.x;
        event.y = record.y;
        pending_.push_back(std::move(event));
    }

    void key_down(const WebEvent& record) {
        DomKeyDown down;
        down.key = record.key;
        down.ctrl = (record.flags & kCtrl) != 0;
        down.alt = (record.flags & kAlt) != 0;
        down.shift = (record.flags & kShift) != 0;
        down.meta = (record.flags & kMeta) != 0;
        down.repeat = (record.flags & kRepeat) != 0;
        const DomKeyAction action = translate_dom_key(down);
        HostEvent event;
        switch (action.kind) {
            case DomKeyAction::Kind::Keys:
                for (const KeyCode code : action.keys) {
                    event.kind = HostEvent::Kind::Key;
                    event.key = code;
                    pending_.push_back(event);
                }
                break;
            case DomKeyAction::Kind::ToggleFullscreen:
                event.kind = HostEvent::Kind::ToggleFullscreen;
                pending_.push_back(event);
                break;
            case DomKeyAction::Kind::Screenshot:
                event.kind = HostEvent::Kind::Screenshot;
                pending_.push_back(event);
                break;
            case DomKeyAction::Kind::None:
                break;
        }
    }

    std::deque<HostEvent> pending_;  // what one record of the page made, not yet taken
    std::vector<std::uint8_t> rgba_;
};

class WebHost : public Presenter {
  public:
    explicit WebHost(const WindowOptions& options)
        : Presenter(
              std::make_unique<WebSeam>(),
              {options.integer_scale ? ScaleRule::Integer : ScaleRule::Sharp, options.notices}) {}
};

}  // namespace

std::unique_ptr<Host> open_web_host(const WindowOptions& options) {
    if (web_has_screen() == 0) throw NoDisplay("the page has no screen");
    return std::make_unique<WebHost>(options);
}

}  // namespace platform
