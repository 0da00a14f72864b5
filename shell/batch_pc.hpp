// A headless PC for the batch commands: a temporary directory as drive C:, the headless host with
// a fixed key script, the program's state fresh. The commands copy host files onto its drive, run
// the program's own procedures there, and take the files those wrote back, so what a command
// writes is byte for byte what the menu's task writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/host_files.hpp"
#include "platform/machine.hpp"

namespace platform {
class HeadlessHost;
}

namespace shell {

class BatchPc {
  public:
    // `keys`: the key script (a refusal that waits for a key gets one from it).
    explicit BatchPc(const std::string& keys = "",
                     std::function<platform::DateTime()> clock = platform::host_local_time);
    ~BatchPc();
    BatchPc(const BatchPc&) = delete;
    BatchPc& operator=(const BatchPc&) = delete;

    // Writes `bytes` as `name` (an 8.3 name) at the root of drive C: and returns its DOS path.
    std::string put_file(const std::string& name, std::span<const std::uint8_t> bytes);
    // The bytes of the file at `dos_path`, or nothing when there is none.
    std::optional<std::vector<std::uint8_t>> take_file(const std::string& dos_path) const;
    // What the printer device received so far.
    std::vector<std::uint8_t> printed() const;

  private:
    platform::TemporaryDirectory drive_;
    platform::TemporaryDirectory printer_;  // the printer writes beside the drive, never onto it
    std::unique_ptr<platform::HeadlessHost> host_;
    std::unique_ptr<platform::Machine> machine_;
};

}  // namespace shell
