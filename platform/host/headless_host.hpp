// The host with no window: keys from a key script, a virtual clock that only the script moves,
// PNG snapshots and raw dumps of the display. Tests and batch runs use it; nothing ever sleeps.
#pragma once

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/host/key_script.hpp"
#include "platform/host/picture_layout.hpp"
#include "platform/pc/host.hpp"

namespace platform {

class HeadlessHost : public Host {
  public:
    // Snapshot, dump and dropped files' paths are taken relative to `output_dir`. Notices go to
    // `notices`, one a line, or nowhere when it is null. Window pictures scale by `rule`.
    HeadlessHost(std::vector<ScriptStep> script, std::filesystem::path output_dir,
                 std::ostream* notices = nullptr, ScaleRule rule = ScaleRule::Sharp);

    void wait(Vga& vga, Keyboard& keyboard, std::optional<std::uint64_t> deadline_tick) override;
    void pump(Vga& vga, Keyboard& keyboard) override;
    std::uint64_t ticks() override { return ticks_; }
    void notice(const std::string& utf8) override;
    void show_info_line(const InfoLine& line) override { info_ = line; }
    // The information line last shown.
    const InfoLine& info_line() const { return info_; }

    // When the program has ended: takes the snapshots and dumps that follow the last key read,
    // so a script can picture the screen the program ends on.
    void finish(const Vga& vga) override;

    // Steps not yet used.
    std::size_t remaining_steps() const { return script_.size() - next_; }

  private:
    void take_picture(const Vga& vga, const ScriptStep& step) const;

    std::vector<ScriptStep> script_;
    std::size_t next_ = 0;
    double pending_wait_ticks_ = 0.0;  // what is left of a wait step partly used by a deadline
    std::filesystem::path output_dir_;
    std::ostream* notices_ = nullptr;
    ScaleRule rule_ = ScaleRule::Sharp;
    InfoLine info_;
    bool info_on_ = true;  // F11 of the script hides and shows it in window pictures
    std::uint64_t ticks_ = 0;
};

}  // namespace platform
