// The headless host: plays a key script against a virtual clock. Snapshots and dumps are taken
// when the program next waits, after the keys before them have been read.
#include "platform/host/headless_host.hpp"

#include <cmath>
#include <fstream>
#include <system_error>
#include <utility>

#include "platform/host/window_picture.hpp"
#include "platform/pc/frame.hpp"
#include "platform/pc/keyboard_buffer.hpp"
#include "platform/pc/run_time_error.hpp"
#include "platform/pc/timer.hpp"

namespace platform {

namespace {

void write_dump(const Vga& vga, const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = dump_display(vga);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a write that fails this late also shows in the
    // stream's state tested next.
    out.close();
    if (!out) raise(ErrorCode::PathFileAccessError, path.string());
}

}  // namespace

// The window a window picture shows when the script names no size: the window's default.
constexpr int kDefaultWindowScale = 4;

HeadlessHost::HeadlessHost(std::vector<ScriptStep> script, std::filesystem::path output_dir,
                           std::ostream* notices, ScaleRule rule)
    : script_(std::move(script)),
      output_dir_(std::move(output_dir)),
      notices_(notices),
      rule_(rule) {}

void HeadlessHost::notice(const std::string& utf8) {
    if (notices_ != nullptr) *notices_ << "vgapal: " << utf8 << std::endl;
}

// Runs script steps until one gives the program something to read (a key or a pointer event), the
// deadline is reached, or the script ends. Pictures, waits and the information line's switch are
// handled inside the loop.
void HeadlessHost::wait(Vga& vga, Keyboard& keyboard, std::optional<std::uint64_t> deadline_tick) {
    for (;;) {
        // Virtual time owed by a wait step; a fraction of a tick is carried to the next one.
        if (pending_wait_ticks_ >= 1.0) {
            // With 4 ticks gone, 9.5 owed and a deadline at 10, the clock stops at 10 and 3.5
            // ticks stay owed to the next call. Without a deadline, 9 are added and 0.5 is kept.
            const auto whole = static_cast<std::uint64_t>(std::floor(pending_wait_ticks_));
            if (deadline_tick && ticks_ + whole > *deadline_tick) {
                pending_wait_ticks_ -= static_cast<double>(*deadline_tick - ticks_);
                ticks_ = *deadline_tick;
                return;
            }
            ticks_ += whole;
            pending_wait_ticks_ -= static_cast<double>(whole);
        }
        // Tested before the next step is taken, so a key that follows a wait stays in the script
        // for a later call.
        if (deadline_tick && ticks_ >= *deadline_tick) return;
        if (next_ >= script_.size()) {
            // Without a deadline nothing could end this wait any more, hence the exception; with
            // one, the clock jumps to it as if nobody typed.
            if (!deadline_tick) throw KeysRanOut{};
            ticks_ = *deadline_tick;
            return;
        }
        const ScriptStep& step = script_[next_++];
        switch (step.kind) {
            case ScriptStep::Kind::Key:
                keyboard.press(step.key);
                return;
            case ScriptStep::Kind::Pointer: {
                PointerEvent event = step.pointer;
                event.mode = vga.mode();  // the picture the script's snapshot would show now
                if (event.kind == PointerEvent::Kind::Drop) {
                    // An absolute path in the script replaces `output_dir_` when joined. The
                    // normalising works on the text alone and does not look at the disk.
                    event.host_path = (output_dir_ / event.host_path).lexically_normal().string();
                }
                keyboard.point(event);
                return;
            }
            case ScriptStep::Kind::InfoLine:
                info_on_ = !info_on_;
                break;
            case ScriptStep::Kind::Wait:
                pending_wait_ticks_ += step.seconds * kTicksPerSecond;
                break;
            case ScriptStep::Kind::Snap:
            case ScriptStep::Kind::Dump:
            case ScriptStep::Kind::Window:
                take_picture(vga, step);
                break;
        }
    }
}

void HeadlessHost::take_picture(const Vga& vga, const ScriptStep& step) const {
    const std::filesystem::path path = output_dir_ / step.path;
    std::error_code ignored;
    // The error is dropped because the write that follows is what counts: write_dump raises when
    // its stream has failed.
    std::filesystem::create_directories(path.parent_path(), ignored);
    if (step.kind == ScriptStep::Kind::Snap) {
        write_png(render_frame(vga), path.string());
    } else if (step.kind == ScriptStep::Kind::Window) {
        // A width above 0 means the script named a size; the parser accepts none below 64.
        const WindowSize size = step.width > 0 ? WindowSize{step.width, step.height}
                                               : window_size(kDefaultWindowScale, info_on_);
        write_png(window_picture(vga, size.w, size.h, rule_,
                                 info_on_ ? std::optional<InfoLine>(info_) : std::nullopt),
                  path.string());
    } else {
        write_dump(vga, path);
    }
}

// Stops at the first key or pointer step, as no program is left to read it. Wait steps are passed
// over without moving the clock.
void HeadlessHost::finish(const Vga& vga) {
    while (next_ < script_.size() && script_[next_].kind != ScriptStep::Kind::Key &&
           script_[next_].kind != ScriptStep::Kind::Pointer) {
        const ScriptStep& step = script_[next_++];
        if (step.kind == ScriptStep::Kind::Snap || step.kind == ScriptStep::Kind::Dump ||
            step.kind == ScriptStep::Kind::Window) {
            take_picture(vga, step);
        } else if (step.kind == ScriptStep::Kind::InfoLine) {
            info_on_ = !info_on_;
        }
    }
}

void HeadlessHost::pump(Vga&, Keyboard&) {}

}  // namespace platform
