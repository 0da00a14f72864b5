// The headless host: plays a key script against a virtual clock. Snapshots and dumps are taken
// when the program next waits, after the keys before them have been read. The clock counts whole
// PC timer ticks (its milliseconds are those at which each tick begins); a wait step's fraction of
// a tick is carried to the next one.
#include "platform/host/headless_host.hpp"

#include <cmath>
#include <fstream>
#include <memory>
#include <system_error>
#include <utility>

#include "platform/host/host_timing.hpp"
#include "platform/host/window_picture.hpp"
#include "platform/pc/frame.hpp"
#include "platform/pc/run_time_error.hpp"
#include "platform/pc/timer.hpp"

namespace platform {

namespace {

// The window a window picture shows when the script names no size: the window's default.
constexpr int kDefaultWindowScale = 4;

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

class ScriptSeam : public HostSeam {
  public:
    ScriptSeam(std::vector<ScriptStep> script, std::filesystem::path output_dir,
               std::ostream* notices, ScaleRule rule)
        : script_(std::move(script)),
          output_dir_(std::move(output_dir)),
          notices_(notices),
          rule_(rule) {}

    std::size_t remaining_steps() const { return script_.size() - next_; }

    std::uint64_t now_ms() override { return ms_of_tick(ticks_); }

    // The script's next key or pointer event; the pictures before it are taken on the way. None
    // while a wait step's time has still to pass.
    bool next_event(const Shown& shown, HostEvent& event) override {
        while (pending_wait_ticks_ < 1.0 && next_ < script_.size()) {
            const ScriptStep& step = script_[next_++];
            switch (step.kind) {
                case ScriptStep::Kind::Key:
                    event.kind = HostEvent::Kind::Key;
                    event.key = step.key;
                    return true;
                case ScriptStep::Kind::Pointer:
                    event.kind = HostEvent::Kind::Pointer;
                    event.pointer = step.pointer;
                    event.pointer.mode = shown.vga.mode();  // the picture a snapshot shows now
                    if (event.pointer.kind == PointerEvent::Kind::Drop) {
                        event.pointer.host_path =
                            (output_dir_ / event.pointer.host_path).lexically_normal().string();
                    }
                    return true;
                case ScriptStep::Kind::InfoLine:
                    event.kind = HostEvent::Kind::ToggleInfo;
                    return true;
                case ScriptStep::Kind::Wait:
                    pending_wait_ticks_ += step.seconds * kTicksPerSecond;
                    break;
                case ScriptStep::Kind::Snap:
                case ScriptStep::Kind::Dump:
                case ScriptStep::Kind::Window:
                    take_picture(shown.vga, step, shown.info, shown.info_on);
                    break;
            }
        }
        return false;
    }

    // The virtual time a wait step owes passes, up to the wake-up; with none owed, the clock
    // jumps to the wake-up, and without one the keys have run out.
    void sleep_until(std::optional<std::uint64_t> wake_ms) override {
        const std::optional<std::uint64_t> wake_tick =
            wake_ms ? std::optional(ticks_of_ms(*wake_ms)) : std::nullopt;
        if (pending_wait_ticks_ >= 1.0) {
            const auto whole = static_cast<std::uint64_t>(std::floor(pending_wait_ticks_));
            if (wake_tick && ticks_ + whole > *wake_tick) {
                pending_wait_ticks_ -= static_cast<double>(*wake_tick - ticks_);
                ticks_ = *wake_tick;
            } else {
                ticks_ += whole;
                pending_wait_ticks_ -= static_cast<double>(whole);
            }
            return;
        }
        if (!wake_tick) throw KeysRanOut{};
        ticks_ = std::max(ticks_, *wake_tick);
    }

    std::string said(const std::string& utf8) override {
        if (notices_ != nullptr) *notices_ << "vgapal: " << utf8 << std::endl;
        return utf8;
    }

    // The snapshots and dumps that follow the last key read, so a script can picture the screen
    // the program ends on.
    void finished(const Shown& shown) override {
        bool info_on = shown.info_on;
        while (next_ < script_.size() && script_[next_].kind != ScriptStep::Kind::Key &&
               script_[next_].kind != ScriptStep::Kind::Pointer) {
            const ScriptStep& step = script_[next_++];
            if (step.kind == ScriptStep::Kind::InfoLine) {
                info_on = !info_on;
            } else if (step.kind != ScriptStep::Kind::Wait) {
                take_picture(shown.vga, step, shown.info, info_on);
            }
        }
    }

  private:
    void take_picture(const Vga& vga, const ScriptStep& step, const InfoLine& info,
                      bool info_on) const {
        const std::filesystem::path path = output_dir_ / step.path;
        std::error_code ignored;
        std::filesystem::create_directories(path.parent_path(), ignored);
        if (step.kind == ScriptStep::Kind::Snap) {
            write_png(render_frame(vga), path.string());
        } else if (step.kind == ScriptStep::Kind::Window) {
            const WindowSize size = step.width > 0 ? WindowSize{step.width, step.height}
                                                   : window_size(kDefaultWindowScale, info_on);
            const Frame screen = render_frame(vga);
            WindowPicture(vga, screen, size.w, size.h, rule_,
                          info_on ? std::optional(info) : std::nullopt)
                .write_png(path.string());
        } else {
            write_dump(vga, path);
        }
    }

    std::vector<ScriptStep> script_;
    std::size_t next_ = 0;
    double pending_wait_ticks_ = 0.0;  // what is left of a wait step partly used by a deadline
    std::filesystem::path output_dir_;
    std::ostream* notices_ = nullptr;
    ScaleRule rule_ = ScaleRule::Sharp;
    std::uint64_t ticks_ = 0;
};

}  // namespace

HeadlessHost::HeadlessHost(std::vector<ScriptStep> script, std::filesystem::path output_dir,
                           std::ostream* notices, ScaleRule rule)
    : Presenter(
          std::make_unique<ScriptSeam>(std::move(script), std::move(output_dir), notices, rule),
          {rule, true}) {}

std::size_t HeadlessHost::remaining_steps() const {
    return static_cast<const ScriptSeam&>(seam()).remaining_steps();
}

}  // namespace platform
