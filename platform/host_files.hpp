// Whole host files for the batch commands: read a file, write one atomically (a temporary file
// beside it, renamed over it when complete), standard output, and a temporary directory. Failures
// raise RunTimeError with the standard message and, as detail, the path and the host's reason.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/run_time_error.hpp"

namespace platform {

// A host file that cannot be read or written; the detail is the path and the host's reason.
struct HostFileError : RunTimeError {
    using RunTimeError::RunTimeError;
};

std::vector<std::uint8_t> read_whole_host_file(const std::filesystem::path& path);
// The same, or nothing when no file is there.
std::optional<std::vector<std::uint8_t>> read_host_file_if_present(
    const std::filesystem::path& path);
bool is_host_directory(const std::filesystem::path& path);
bool host_file_exists(const std::filesystem::path& path);
// `path` made absolute against the current directory, without . and .. parts.
std::filesystem::path full_host_path(const std::filesystem::path& path);

// Replaces (or creates) `path` with `bytes`: either the whole new file is there afterwards or
// the old one is untouched. A file that existed keeps its permissions; a link is followed.
void write_host_file_atomically(const std::filesystem::path& path,
                                std::span<const std::uint8_t> bytes);

void write_standard_output(std::span<const std::uint8_t> bytes);

// A new empty directory under the host's temporary folder, removed with all it holds when the
// object goes.
class TemporaryDirectory {
  public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The name of an existing entry of `directory` that equals `name` apart from case (the exact
// name first), or `name` itself when there is none.
std::string host_name_ignoring_case(const std::filesystem::path& directory,
                                    const std::string& name);

}  // namespace platform
