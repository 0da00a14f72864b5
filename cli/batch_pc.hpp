// A headless PC for the batch commands: drive C: kept in memory, the headless host with a key
// script, the program's state fresh. The commands put the bytes of host files onto its drive, run
// the program's own procedures there, and take the files those wrote back, so what a command
// writes is byte for byte what the menu's task writes, and no file system is touched on the way.
// One PC serves every file of a command: restart() readies it for the next, as the program's
// restart does on the same hardware. Several threads may each run a PC of their own at once: a PC
// is installed on the thread that makes or restarts it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/dos/host_files.hpp"
#include "platform/dos/machine.hpp"

namespace cli {

class BatchPc {
  public:
    // `keys`: the key script (a refusal that waits for a key gets one from it).
    explicit BatchPc(const std::string& keys = "",
                     std::function<platform::DateTime()> clock = platform::host_local_time);
    ~BatchPc();
    BatchPc(const BatchPc&) = delete;
    BatchPc& operator=(const BatchPc&) = delete;

    // Ready for the next job: files left open dropped, the keyboard empty, `keys` the new key
    // script and the program's state fresh. Files on the drive stay.
    void restart(const std::string& keys = "");

    // Puts `bytes` as `name` (an 8.3 name) on drive C: and returns its DOS path; bytes handed
    // over are not copied.
    std::string put_file(const std::string& name, std::span<const std::uint8_t> bytes);
    std::string put_file(const std::string& name, std::vector<std::uint8_t>&& bytes);
    // The bytes of the file at `dos_path`, taken off the drive, or nothing when there is none.
    std::optional<std::vector<std::uint8_t>> take_file(const std::string& dos_path);
    // Deletes the file at `dos_path` when there is one.
    void remove_file(const std::string& dos_path);
    // What the printer device received so far.
    std::vector<std::uint8_t> printed() const;

  private:
    class ScriptHost;

    std::unique_ptr<platform::TemporaryDirectory> printer_;  // the printer's output file
    std::unique_ptr<ScriptHost> host_;
    std::unique_ptr<platform::Machine> machine_;
};

}  // namespace cli
