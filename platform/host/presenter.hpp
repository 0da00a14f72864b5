// The one presenter behind every host: the wait for a key with its deadline, the events turned into
// the keyboard's queue (clicks paired into double clicks on the screen they hit), the frame shown
// only when something changed, the picture's 4:3 place, the information line with its boxes, and
// the notices with their time and their place, which is never over the emulated screen. A host
// supplies only its seam: its clock, its events, its sleep and, when it shows the display, a
// screen to draw on (the window's in sdl_host.cpp, the page's canvas in web_host.cpp; the key
// script of the headless host has none).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/frame_changes.hpp"
#include "platform/host/picture_layout.hpp"
#include "platform/host/window_options.hpp"
#include "platform/pc/frame.hpp"
#include "platform/pc/host.hpp"
#include "platform/pc/info_line.hpp"
#include "platform/pc/pointer_event.hpp"
#include "platform/pc/types.hpp"

namespace platform {

// One event of a host, in the presenter's terms.
struct HostEvent {
    enum class Kind {
        Key,               // `key` goes down
        Click,             // the left button at (x, y); `count` clicks in a row
        Wheel,             // `count` steps at (x, y), positive away from the user
        Drop,              // the file at host path `path` dropped on the screen
        Pointer,           // `pointer` as it is, in the screen's own pixels (a key script's)
        Redraw,            // the output needs drawing again (its size or its exposure changed)
        ToggleInfo,        // show or hide the information line
        ToggleFullscreen,  // full screen on or off
        Screenshot,        // save a screenshot
        Notice,            // the host's own notice `text` (UTF-8) to show
        Close,             // the user closes the window
    };
    Kind kind = Kind::Redraw;
    KeyCode key = 0;
    int x = 0, y = 0;  // in the output's pixels
    int count = 0;
    std::string path;
    std::string text;
    PointerEvent pointer;
};

// What the presenter shows, for a seam that pictures it itself (a screenshot, a key script's
// window pictures).
struct Shown {
    const Vga& vga;
    const Frame& frame;  // the screen as last presented (empty for a host without a screen)
    ScaleRule rule;
    const InfoLine& info;  // the information line last shown
    bool info_on;          // whether the user has it on
    // The line as a picture of the window shows it: nothing while it is off.
    std::optional<InfoLine> shown_info() const {
        return info_on ? std::optional<InfoLine>(info) : std::nullopt;
    }
};

struct OutputSize {
    int w = 0, h = 0;
};

// A screen the presenter draws on. Each call but present() comes only when what it shows changed;
// present() ends every frame.
class Screen {
  public:
    virtual ~Screen() = default;

    // The output's size in its pixels.
    virtual OutputSize output_size() = 0;
    // New pixels of the emulated screen at its own resolution; `changed`: where they differ from
    // the last ones (the whole frame after a change of size). `frame` stays as it is until the
    // next call.
    virtual void show_frame(const Frame& frame, const std::vector<PixelRect>& changed) = 0;
    // The picture's place in the output and the whole numbers of its first step.
    virtual void place_picture(const PictureLayout& layout) = 0;
    // The boxes to mark over the picture, in the screen's pixels (none: no marks).
    virtual void show_boxes(const std::vector<ScreenBox>& boxes) = 0;
    // The information line: its picture drawn `scale` times its size at the corner of `band`, and
    // what it says (UTF-8); no picture: the line is hidden.
    virtual void show_info(const Frame* image, const PixelRect& band, int scale,
                           const std::string& text) = 0;
    // The notice `text` (UTF-8; empty: none is up): its picture drawn `scale` times its size at
    // (x, y), or no picture when the information line's picture or the title carries it.
    virtual void show_notice(const Frame* image, int x, int y, int scale,
                             const std::string& text) = 0;
    virtual void present() = 0;

    virtual void set_title(const std::string& utf8) = 0;
    virtual void toggle_fullscreen() = 0;
    // Saves a screenshot of what is shown; the notice that says where (UTF-8), or nothing.
    virtual std::string save_screenshot(const Shown& shown) = 0;
};

// What every host supplies: its clock, its events and its sleep.
class HostSeam {
  public:
    virtual ~HostSeam() = default;

    // The host's clock in milliseconds.
    virtual std::uint64_t now_ms() = 0;
    // The next event that is there now, without blocking; false when none is.
    virtual bool next_event(const Shown& shown, HostEvent& event) = 0;
    // Sleeps until an event may be there or the clock reaches `wake_ms` (nothing: until an event).
    virtual void sleep_until(std::optional<std::uint64_t> wake_ms) = 0;
    // While the program works: lets the host's own loop run once (a page draws nothing until it
    // does).
    virtual void yield() {}
    // Every notice as it is given (UTF-8), for a host that records or tells them itself; what
    // it returns is shown (a host may say a path as its user knows it).
    virtual std::string said(const std::string& utf8) { return utf8; }
    // The program has ended on what `shown` shows.
    virtual void finished(const Shown& /*shown*/) {}
    // Where the display is shown; null for a host that shows none.
    virtual Screen* screen() { return nullptr; }
};

// What the presenter counts of its work, for the benchmark: the inputs it took, the frames it
// presented, and the processor time from taking an input to sleeping again (the program's answer
// to it and its frame included).
struct PresenterCounters {
    std::uint64_t inputs = 0;
    std::uint64_t frames = 0;
    std::uint64_t busy_us = 0;
};

struct PresenterOptions {
    ScaleRule rule = ScaleRule::Sharp;
    bool notices = true;  // show the notices (a seam's said() hears them regardless)
};

class Presenter : public Host {
  public:
    Presenter(std::unique_ptr<HostSeam> seam, const PresenterOptions& options);

    void wait(Vga& vga, Keyboard& keyboard, std::optional<std::uint64_t> deadline_tick) override;
    void pump(Vga& vga, Keyboard& keyboard) override;
    std::uint64_t ticks() override;
    void notice(const std::string& utf8) override;
    void set_title(const std::string& utf8) override;
    void show_info_line(const InfoLine& line) override;
    void finish(const Vga& vga) override;

    // The information line last shown, and whether the user has it on.
    const InfoLine& info_line() const { return info_; }
    bool info_on() const { return info_on_; }
    const PresenterCounters& counters() const { return counters_; }

  protected:
    HostSeam& seam() { return *seam_; }
    const HostSeam& seam() const { return *seam_; }

  private:
    Shown shown(const Vga& vga) const;
    void redraw();
    void present(const Vga& vga);
    void take_events(const Vga& vga, Keyboard& keyboard);
    void handle(const HostEvent& event, const Vga& vga, Keyboard& keyboard);
    void click(const HostEvent& event, Keyboard& keyboard);
    void wheel(const HostEvent& event, Keyboard& keyboard);
    void draw_info(const Vga& vga);
    void draw_notice(const Vga& vga);
    void expire_notice(std::uint64_t now);
    void show_title();
    void start_busy();
    void end_busy();

    std::unique_ptr<HostSeam> seam_;
    Screen* screen_ = nullptr;
    ScaleRule rule_ = ScaleRule::Sharp;
    bool notices_ = true;
    std::uint64_t start_ms_ = 0;
    std::uint64_t last_present_ms_ = 0;

    // The display as last presented.
    Frame frame_;
    FrameChanges changes_;  // where a frame differs from the last
    std::optional<std::uint64_t> shown_generation_;
    int shown_mode_ = -1;        // the mode of the picture shown
    int first_click_mode_ = -1;  // the mode a double click's first click landed in
    bool needs_present_ = true;
    OutputSize out_;
    PictureLayout layout_;

    bool info_on_ = true;  // the user shows and hides the line (F11, the page's button)
    InfoLine info_;
    bool info_drawn_ = false;
    bool info_visible_ = false;
    bool boxes_drawn_ = false;

    std::string notice_text_;  // code page 437
    std::string notice_utf8_;
    std::uint64_t notice_until_ms_ = 0;  // 0: no notice is up
    bool notice_drawn_ = true;
    bool notice_visible_ = false;
    bool notice_in_title_ = false;

    std::string title_ = "vgapal";
    std::string shown_title_ = "vgapal";

    PresenterCounters counters_;
    std::optional<double> busy_since_;  // processor seconds when the input being answered came
};

}  // namespace platform
