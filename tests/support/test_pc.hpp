// A whole emulated PC for tests: a temporary host directory as drive C:, the headless host with a
// key script, the machine installed and the program's state fresh. Gone (directory included) when
// the object is destroyed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos/machine.hpp"
#include "platform/host/headless_host.hpp"
#include "tests/support/temp_directory.hpp"

namespace testing_support {

class TestPc {
  public:
    // `script`: key script text; `start_subdir`: start directory below the drive root ("" = root).
    explicit TestPc(const std::string& script = "", const std::string& start_subdir = "");
    ~TestPc();

    std::filesystem::path root;       // host directory of drive C:
    std::filesystem::path start_dir;  // host start directory
    platform::HeadlessHost& host() { return *host_; }
    platform::Machine& machine() { return *machine_; }

    // Files relative to the start directory.
    void write_file(const std::string& relative, const std::vector<std::uint8_t>& bytes) const;
    void write_text(const std::string& relative, const std::string& text) const;
    std::vector<std::uint8_t> read_file(const std::string& relative) const;
    std::string read_text(const std::string& relative) const;
    bool exists(const std::string& relative) const;
    // A file relative to the drive's root, with the folders it is in.
    void write_on_drive(const std::string& relative, const std::string& text) const;

  private:
    TempDirectory temp_;
    std::unique_ptr<platform::HeadlessHost> host_;
    std::unique_ptr<platform::Machine> machine_;
};

// Bytes of a file anywhere on the host.
std::vector<std::uint8_t> read_host_file(const std::filesystem::path& path);

}  // namespace testing_support
