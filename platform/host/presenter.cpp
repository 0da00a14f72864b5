// The presenter's decisions, made once for every host: what to draw when, where a notice goes,
// which click is a double click, and how long to sleep.
#include "platform/host/presenter.hpp"

#include <algorithm>
#include <ctime>
#include <utility>

#include "platform/host/frame_changes.hpp"
#include "platform/host/host_timing.hpp"
#include "platform/host/info_line_image.hpp"
#include "platform/host/text_input.hpp"
#include "platform/host/window_picture.hpp"
#include "platform/pc/keyboard_buffer.hpp"
#include "platform/pc/utf8.hpp"
#include "platform/pc/vga.hpp"

namespace platform {

namespace {

double processor_seconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

}  // namespace

Presenter::Presenter(std::unique_ptr<HostSeam> seam, const PresenterOptions& options)
    : seam_(std::move(seam)),
      screen_(seam_->screen()),
      rule_(options.rule),
      notices_(options.notices),
      start_ms_(seam_->now_ms()),
      needs_present_(screen_ != nullptr) {
    shown_title_.clear();  // the first title is set whatever it says
}

Shown Presenter::shown(const Vga& vga) const {
    return {vga, frame_, rule_, info_, info_on_};
}

std::uint64_t Presenter::ticks() {
    return ticks_of_ms(seam_->now_ms() - start_ms_);
}

void Presenter::redraw() {
    if (screen_ != nullptr) needs_present_ = true;
}

void Presenter::wait(Vga& vga, Keyboard& keyboard, std::optional<std::uint64_t> deadline_tick) {
    const std::uint64_t inputs_at_start = keyboard.inputs();
    for (;;) {
        present(vga);
        std::optional<std::uint64_t> wake_ms;  // nothing: until an event comes
        if (deadline_tick) {
            const std::uint64_t due_ms = start_ms_ + ms_of_tick(*deadline_tick);
            if (seam_->now_ms() >= due_ms) return;
            wake_ms = due_ms;
        }
        take_events(vga, keyboard);
        if (keyboard.inputs() != inputs_at_start) return;
        if (needs_present_) continue;
        if (notice_until_ms_ != 0) {
            wake_ms = wake_ms ? std::min(*wake_ms, notice_until_ms_) : notice_until_ms_;
        }
        end_busy();
        seam_->sleep_until(wake_ms);
    }
}

// A busy program hands the host its progress and its events now and then.
void Presenter::pump(Vga& vga, Keyboard& keyboard) {
    // A host without a screen (a key script) has no events but those its waits read.
    if (screen_ == nullptr) return;
    take_events(vga, keyboard);
    if (seam_->now_ms() - last_present_ms_ < kPumpPresentInterval_ms) return;
    present(vga);
    seam_->yield();
    take_events(vga, keyboard);
}

void Presenter::finish(const Vga& vga) {
    present(vga);
    seam_->finished(shown(vga));
}

void Presenter::notice(const std::string& utf8) {
    if (!notices_) return;
    const std::string shown = seam_->said(utf8);
    if (screen_ == nullptr) return;
    notice_text_ = text_to_cp437(shown.c_str());
    notice_utf8_ = shown;
    notice_until_ms_ = seam_->now_ms() + kNoticeDuration_ms;
    notice_drawn_ = false;
    info_drawn_ = false;  // the line carries it
    redraw();
}

void Presenter::expire_notice(std::uint64_t now) {
    if (notice_until_ms_ == 0 || now < notice_until_ms_) return;
    notice_until_ms_ = 0;
    notice_text_.clear();
    notice_utf8_.clear();
    notice_drawn_ = false;
    info_drawn_ = false;
    redraw();
}

void Presenter::set_title(const std::string& utf8) {
    title_ = utf8.empty() ? "vgapal" : "vgapal - " + utf8;
    show_title();
}

void Presenter::show_title() {
    const std::string title = notice_in_title_ ? title_ + " - " + notice_utf8_ : title_;
    if (screen_ == nullptr || title == shown_title_) return;
    shown_title_ = title;
    screen_->set_title(title);
}

void Presenter::show_info_line(const InfoLine& line) {
    if (line == info_) return;
    if (line.boxes != info_.boxes) boxes_drawn_ = false;
    info_ = line;
    info_drawn_ = false;
    redraw();
}

void Presenter::present(const Vga& vga) {
    const std::uint64_t now = seam_->now_ms();
    expire_notice(now);
    if (shown_generation_ != vga.generation()) {
        shown_generation_ = vga.generation();
        shown_mode_ = vga.mode();
        if (screen_ != nullptr) {
            render_frame_into(vga, frame_);
            screen_->show_frame(frame_, changes_.since_last(frame_));
            info_drawn_ = false;  // a swatch of the line shows its register as it is now
            needs_present_ = true;
        }
    }
    if (screen_ == nullptr || !needs_present_) return;
    out_ = screen_->output_size();
    const PictureLayout now_layout =
        layout_picture(out_.w, out_.h, frame_.width, frame_.height, rule_, info_on_);
    if (now_layout.picture != layout_.picture || now_layout.factor_x != layout_.factor_x ||
        now_layout.factor_y != layout_.factor_y) {
        screen_->place_picture(now_layout);
        info_drawn_ = false;
        notice_drawn_ = false;  // its room follows the picture's
    }
    if (now_layout.info != layout_.info) info_drawn_ = false;
    layout_ = now_layout;
    if (!boxes_drawn_) {
        screen_->show_boxes(info_on_ ? info_.boxes : std::vector<ScreenBox>{});
        boxes_drawn_ = true;
    }
    if (!info_drawn_) draw_info(vga);
    if (!notice_drawn_) draw_notice(vga);
    screen_->present();
    needs_present_ = false;
    last_present_ms_ = now;
    ++counters_.frames;
}

// The information line in its band under the picture, with the notice at its end while one is up.
void Presenter::draw_info(const Vga& vga) {
    info_drawn_ = true;
    if (!info_on_ || layout_.info_scale <= 0) {
        if (info_visible_) screen_->show_info(nullptr, {}, 0, {});
        info_visible_ = false;
        return;
    }
    const Frame image =
        info_line_image(info_, info_columns(layout_), vga.registers(), notice_text_);
    screen_->show_info(&image, layout_.info, layout_.info_scale, cp437_text_to_utf8(info_.text()));
    info_visible_ = true;
}

// A notice goes on the information line; while the line is hidden, into the room outside the
// picture, or into the title when there is none.
void Presenter::draw_notice(const Vga& vga) {
    notice_drawn_ = true;
    const bool in_title = notice_in_title_;
    notice_in_title_ = false;
    if (notice_until_ms_ == 0) {
        if (notice_visible_) screen_->show_notice(nullptr, 0, 0, 0, {});
        notice_visible_ = false;
    } else if (info_on_ && layout_.info_scale > 0) {
        screen_->show_notice(nullptr, 0, 0, 0, notice_utf8_);
        notice_visible_ = true;
    } else if (const NoticePlace place = notice_place(layout_, out_.w, out_.h); place.scale > 0) {
        const Frame image = info_line_image({}, place.band.w / (kInfoGlyphWidth * place.scale),
                                            vga.registers(), notice_text_);
        screen_->show_notice(&image, place.band.x, place.band.y, place.scale, notice_utf8_);
        notice_visible_ = true;
    } else {
        screen_->show_notice(nullptr, 0, 0, 0, notice_utf8_);
        notice_visible_ = true;
        notice_in_title_ = true;
    }
    if (in_title != notice_in_title_) show_title();
}

void Presenter::take_events(const Vga& vga, Keyboard& keyboard) {
    const std::uint64_t inputs = keyboard.inputs();
    HostEvent event;
    // One input at a time: the program answers it (and its frame is shown) before the next.
    while (keyboard.inputs() == inputs && seam_->next_event(shown(vga), event)) {
        handle(event, vga, keyboard);
        event = HostEvent{};
    }
    if (keyboard.inputs() != inputs) {
        counters_.inputs += keyboard.inputs() - inputs;
        start_busy();
    }
}

void Presenter::handle(const HostEvent& event, const Vga& vga, Keyboard& keyboard) {
    switch (event.kind) {
        case HostEvent::Kind::Key:
            keyboard.press(event.key);
            break;
        case HostEvent::Kind::Click:
            click(event, keyboard);
            break;
        case HostEvent::Kind::Wheel:
            wheel(event, keyboard);
            break;
        case HostEvent::Kind::Drop: {
            PointerEvent pointer;
            pointer.kind = PointerEvent::Kind::Drop;
            pointer.host_path = event.path;
            pointer.mode = shown_mode_;
            keyboard.point(pointer);
            break;
        }
        case HostEvent::Kind::Pointer:
            keyboard.point(event.pointer);
            break;
        case HostEvent::Kind::Redraw:
            redraw();
            break;
        case HostEvent::Kind::ToggleInfo:
            info_on_ = !info_on_;
            boxes_drawn_ = false;
            info_drawn_ = false;
            notice_drawn_ = false;
            redraw();
            break;
        case HostEvent::Kind::ToggleFullscreen:
            if (screen_ != nullptr) screen_->toggle_fullscreen();
            redraw();
            break;
        case HostEvent::Kind::Screenshot:
            if (screen_ == nullptr) break;
            present(vga);
            if (const std::string said = screen_->save_screenshot(shown(vga)); !said.empty()) {
                notice(said);
            }
            break;
        case HostEvent::Kind::Notice:
            notice(event.text);
            break;
        case HostEvent::Kind::Close:
            if (!close_acts_as_esc_) throw QuitRequested{};
            keyboard.press(key::Esc);
            break;
    }
}

void Presenter::click(const HostEvent& event, Keyboard& keyboard) {
    PointerEvent pointer;
    if (!frame_pixel_at(layout_, frame_.width, frame_.height, event.x, event.y, pointer.x,
                        pointer.y))
        return;
    // The second click of a pair counts as a double click only on the screen the first one hit:
    // a double click on a menu item must not also take an entry of the list it opens.
    const bool second = event.count == 2 && first_click_mode_ == shown_mode_;
    if (event.count == 1) first_click_mode_ = shown_mode_;
    pointer.kind = second ? PointerEvent::Kind::DoubleClick : PointerEvent::Kind::Click;
    pointer.mode = shown_mode_;
    keyboard.point(pointer);
}

void Presenter::wheel(const HostEvent& event, Keyboard& keyboard) {
    if (event.count == 0) return;
    PointerEvent pointer;
    pointer.kind = PointerEvent::Kind::Wheel;
    pointer.wheel_steps = event.count;
    pointer.mode = shown_mode_;
    if (frame_pixel_at(layout_, frame_.width, frame_.height, event.x, event.y, pointer.x,
                       pointer.y))
        keyboard.point(pointer);
}

void Presenter::start_busy() {
    if (screen_ != nullptr && !busy_since_) busy_since_ = processor_seconds();
}

void Presenter::end_busy() {
    if (!busy_since_) return;
    const double busy = processor_seconds() - *busy_since_;
    counters_.busy_us += static_cast<std::uint64_t>(std::max(0.0, busy) * 1e6);
    busy_since_.reset();
}

}  // namespace platform
