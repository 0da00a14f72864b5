// Host paths confined beneath a root directory: every open and look-up is resolved inside the
// root, following symbolic links only while they stay inside it (Linux's openat2 with
// RESOLVE_BENEATH, or a walk one component at a time with O_NOFOLLOW where openat2 is missing or
// refuses a link that an absolute path keeps inside). With the root "/" nothing is confined.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>

namespace platform {

class HostRoot {
  public:
    // `root` must be an existing directory; it is made canonical.
    explicit HostRoot(const std::filesystem::path& root);
    ~HostRoot();
    HostRoot(const HostRoot&) = delete;
    HostRoot& operator=(const HostRoot&) = delete;

    const std::filesystem::path& path() const { return root_; }
    bool confined() const { return confined_; }

    // Opens `path` (absolute, lexically at or below the root) as open(2) does; a path or link
    // that leads out of the root fails with EXDEV. -1 with errno set on a failure.
    int open(const std::filesystem::path& path, int flags, mode_t mode = 0) const;
    // stat(2) of `path`, links followed inside the root; false with errno set.
    bool stat(const std::filesystem::path& path, struct stat& st) const;
    // The directory holding `path`, opened with O_PATH beneath the root, and the last component;
    // -1 with errno set. Operations on the entry itself (rename, unlink) go through it.
    int open_parent(const std::filesystem::path& path, std::string& name) const;

  private:
    int open_walking(const std::filesystem::path& relative, int flags, mode_t mode) const;

    std::filesystem::path root_;
    bool confined_ = false;
    int fd_ = -1;
};

}  // namespace platform
