// The host with no window: keys from a key script, a virtual clock that only the script moves,
// PNG snapshots and raw dumps of the display. Tests and batch runs use it; nothing ever sleeps.
// It is the presenter's seam of a key script: its waits are the window's, and a wait step is its
// sleep.
#pragma once

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <vector>

#include "platform/host/key_script.hpp"
#include "platform/host/picture_layout.hpp"
#include "platform/host/presenter.hpp"

namespace platform {

class HeadlessHost : public Presenter {
  public:
    // Snapshot, dump and dropped files' paths are taken relative to `output_dir`. Notices go to
    // `notices`, one a line, or nowhere when it is null. Window pictures scale by `rule`.
    HeadlessHost(std::vector<ScriptStep> script, std::filesystem::path output_dir,
                 std::ostream* notices = nullptr, ScaleRule rule = ScaleRule::Sharp);

    // Steps not yet used.
    std::size_t remaining_steps() const;
};

}  // namespace platform
