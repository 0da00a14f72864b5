// The private scratch folders: made as vgapal-new-XXXXXX, locked, then renamed to
// vgapal-run-XXXXXX, so a folder under the second name whose lock is free has lost its owner.
#include "platform/dos/scratch_folder.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "platform/dos/dos_host_file.hpp"
#include "platform/dos/host_calls.hpp"
#include "platform/dos/host_files_cleanup.hpp"
#include "platform/dos/private_folder.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kNewPrefix = "vgapal-new-";
constexpr const char* kLivePrefix = "vgapal-run-";

// Folders still there at exit (a machine never destroyed) are removed then.
std::set<fs::path>& live_folders() {
    static std::set<fs::path> folders;
    return folders;
}

void remove_live_folders() {
    for (const fs::path& p : live_folders()) remove_flat_folder(p.c_str());
    live_folders().clear();
}

// Removes the folders of owners that are gone: ours by name and owner, not locked by anyone.
void sweep_abandoned(const fs::path& root) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kLivePrefix, 0) != 0) continue;
        const int fd =
            ::open(entry.path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            remove_flat_folder(entry.path().c_str());
        }
        ::close(fd);
    }
}

}  // namespace

void remove_abandoned_scratch_folders() {
    static const bool swept = [] {
        sweep_abandoned(temporary_root());
        return true;
    }();
    (void)swept;
}

ScratchFolder::~ScratchFolder() {
    remove();
}

void ScratchFolder::remove() noexcept {
    if (path_.empty()) return;
    remove_flat_folder(path_.c_str());
    unregister_cleanup(cleanup_slot_);
    cleanup_slot_ = -1;
    if (lock_fd_ >= 0) ::close(lock_fd_);
    lock_fd_ = -1;
    live_folders().erase(path_);
    path_.clear();
}

const fs::path& ScratchFolder::path() {
    if (!path_.empty()) {
        struct stat named {
        }, held{};
        if (::stat(path_.c_str(), &named) == 0 && ::fstat(lock_fd_, &held) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            return path_;
        remove();  // gone (a tmp cleaner): made again below
    }
    make();
    return path_;
}

void ScratchFolder::make() {
    remove_abandoned_scratch_folders();
    const fs::path root = temporary_root();
    for (int attempt = 0;; ++attempt) {
        std::string pattern = (root / (std::string(kNewPrefix) + "XXXXXX")).string();
        if (make_unique_folder(pattern.data()) == nullptr) raise_errno(errno, root);
        const int fd = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            ::rmdir(pattern.c_str());
            raise_errno(error, root);
        }
        // Where the file system has no locks the folder is never taken for abandoned: a sweep
        // cannot lock it either.
        (void)::flock(fd, LOCK_EX);
        const std::string suffix = pattern.substr(pattern.size() - 6);
        const fs::path live = root / (std::string(kLivePrefix) + suffix);
        const int renamed = rename_to_new_name(pattern.c_str(), live.c_str());
        if (renamed == 0) {
            path_ = live;
            lock_fd_ = fd;
            break;
        }
        const int error = errno;
        ::close(fd);
        ::rmdir(pattern.c_str());
        if (error != EEXIST || attempt >= 100) raise_errno(error, root);
    }
    cleanup_slot_ = register_cleanup(path_.string(), true);
    live_folders().insert(path_);  // constructed before the exit handler is registered
    static const bool registered = [] {
        std::atexit(remove_live_folders);
        return true;
    }();
    (void)registered;
}

}  // namespace platform
