// Whole host files for the batch commands: read a file, write one atomically (a temporary file
// beside it, renamed over it when complete), replace several at once, write a
// private scratch copy plainly, standard output, and a temporary directory. Failures
// raise RunTimeError with the standard message and, as detail, the path and the host's reason.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/pc/run_time_error.hpp"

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

// Writes `bytes` as `path` directly, without syncing: only for private scratch copies that are
// thrown away, never for the user's files.
void write_host_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Replaces several host files, each as write_host_file_atomically does: each new file is staged
// beside its target, and commit() syncs each staged file before it renames it over its target,
// then each folder that got a new file. A target is never seen
// partly written; staged files not committed are removed when the object goes.
class HostFileReplacements {
  public:
    HostFileReplacements() = default;
    ~HostFileReplacements();
    HostFileReplacements(const HostFileReplacements&) = delete;
    HostFileReplacements& operator=(const HostFileReplacements&) = delete;

    // Writes the new file for `path` beside it; raises HostFileError.
    void stage(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
    // Whether a staged file will replace `path`, or a file of its name apart from case in the same
    // directory (so names that the user's directory decides are looked up after commit()).
    bool stages(const std::filesystem::path& path) const;
    std::size_t size() const { return staged_.size(); }

    struct Failure {
        std::filesystem::path path;  // as given to stage()
        HostFileError error;
    };
    // Syncs and places every staged file; what could not be placed is reported, its target
    // untouched. Nothing stays staged afterwards.
    std::vector<Failure> commit();

  private:
    struct Staged {
        std::filesystem::path requested;
        std::filesystem::path target;  // a link followed
        std::string temp;
        int fd = -1;  // the temporary, open until commit() syncs it
        // Where the target lies and its name in upper case, as given and with a link followed.
        std::pair<std::filesystem::path, std::string> requested_key, target_key;
    };
    // Syncs every staged file; the errno of each (0: synced).
    static std::vector<int> sync_files(const std::vector<Staged>& staged);

    std::vector<Staged> staged_;
    // The absolute path of each directory named so far, until commit(): found once, not for
    // every file.
    mutable std::map<std::filesystem::path, std::filesystem::path> directories_;
};

void write_standard_output(std::span<const std::uint8_t> bytes);

// A new empty directory of the user's alone (mode 0700) in the user's runtime folder
// ($XDG_RUNTIME_DIR) or else the host's temporary folder, removed with all it holds when the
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

// host_name_ignoring_case for many names: each directory is listed once, until clear().
class HostNamesIgnoringCase {
  public:
    std::string name_of(const std::filesystem::path& directory, const std::string& name);
    // Lists again from now on (after the caller added entries).
    void clear() { listings_.clear(); }

  private:
    // Each directory's entries, by the name in upper case.
    std::map<std::filesystem::path, std::multimap<std::string, std::string>> listings_;
};

}  // namespace platform
