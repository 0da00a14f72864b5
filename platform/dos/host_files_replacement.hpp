// A new version of a host file, written beside it and put in place only when complete: an
// unnamed file (O_TMPFILE) in the target's directory where the file system allows, so that a
// killed process leaves nothing behind, else a hidden temporary name removed on a failure or a
// signal. The new file keeps the old one's mode and, where the program may set it, its owner; a
// file with several hard links is updated in place after the new bytes are complete, so the links
// stay. A target that is not a regular file, or that the user may not write, is refused.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace platform {

class HostRoot;

class PendingHostFile {
  public:
    // The new file for `path`, links followed inside `root`. Raises HostFileError.
    PendingHostFile(const HostRoot& root, const std::filesystem::path& path);
    ~PendingHostFile();  // a file not placed is dropped
    PendingHostFile(const PendingHostFile&) = delete;
    PendingHostFile& operator=(const PendingHostFile&) = delete;

    // The new file, open for reading and writing.
    int fd() const { return fd_; }
    // The file it replaces (a link followed), as a path.
    const std::filesystem::path& target() const { return target_; }
    std::uint64_t device() const;

    void write(std::span<const std::uint8_t> bytes);
    // Appends the first `size` bytes of the file `in`, copied by the kernel; holes stay holes.
    void copy_from(int in, std::int64_t size);
    // Makes the new bytes durable.
    void sync();
    // Puts the new file in place of the target; `durable`: an update in place is synced too.
    void place(bool durable);

  private:
    void link_hidden();

    std::filesystem::path requested_;
    std::filesystem::path target_;
    int dir_fd_ = -1;
    std::string name_;
    bool exists_ = false;
    struct stat old_ {};
    int fd_ = -1;
    std::int64_t written_ = 0;
    bool unnamed_ = false;
    std::string hidden_;  // the temporary's name in the directory, when it has one
    int cleanup_slot_ = -1;
    bool placed_ = false;
};

// The whole host file system, unconfined.
const HostRoot& whole_host();

}  // namespace platform
