// The locks: flock on a descriptor of the file's own, kept in a table of the process by the file's
// identity with a count, so that a file locked twice in one process (two names of one file, a
// restore under the change that locked it) is locked once.
#include "platform/dos/host_file_locks.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos/host_file_error.hpp"
#include "platform/dos/own_files.hpp"
#include "platform/dos/shown_names.hpp"

namespace platform {

namespace {

struct Held {
    int fd = -1;  // the descriptor that holds the lock, the program's own
    int count = 0;
};

// The locks of this process; a child made by fork() holds none of them as its own.
std::map<FileIdentity, Held>& held_locks() {
    static pid_t owner = -1;
    static std::map<FileIdentity, Held> table;
    if (owner != this_process()) {
        owner = this_process();
        table.clear();  // the descriptors are the parent's
    }
    return table;
}

bool identity_of_fd(int fd, FileIdentity& identity) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    identity = identity_of(st);
    return true;
}

}  // namespace

FileLock::FileLock(int fd, const std::filesystem::path& path, std::chrono::milliseconds wait) {
    if (!take(fd, wait)) {
        throw HostFileError(
            ErrorCode::PathFileAccessError,
            escaped_name(path) + ": in use: another program holds a lock on it; not changed");
    }
}

bool FileLock::try_lock(int fd) {
    release();
    return take(fd, std::chrono::milliseconds(0));
}

bool FileLock::take(int fd, std::chrono::milliseconds wait) {
    if (!identity_of_fd(fd, identity_)) return false;
    auto& table = held_locks();
    if (auto found = table.find(identity_); found != table.end()) {
        ++found->second.count;
        held_ = true;
        return true;
    }
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) return false;
    // Another process's lock is waited for in short sleeps, up to `wait`.
    const auto end = std::chrono::steady_clock::now() + wait;
    for (long pause_ns = 1'000'000;; pause_ns = std::min(pause_ns * 2, 50'000'000L)) {
        if (::flock(own, LOCK_EX | LOCK_NB) == 0) break;
        // A file system without locks has nothing to take turns by.
        if (errno == ENOLCK || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) break;
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        if (std::chrono::steady_clock::now() >= end) {
            ::close(own);
            return false;
        }
        const struct timespec pause { 0, pause_ns };
        ::nanosleep(&pause, nullptr);
    }
    table[identity_] = Held{own, 1};
    held_ = true;
    return true;
}

void FileLock::release() noexcept {
    if (!held_) return;
    held_ = false;
    auto& table = held_locks();
    const auto found = table.find(identity_);
    if (found == table.end() || --found->second.count > 0) return;
    ::close(found->second.fd);
    table.erase(found);
}

FileLock::~FileLock() {
    release();
}

FileLock::FileLock(FileLock&& other) noexcept : identity_(other.identity_), held_(other.held_) {
    other.held_ = false;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        release();
        identity_ = other.identity_;
        held_ = other.held_;
        other.held_ = false;
    }
    return *this;
}

FileLocks::~FileLocks() {
    held_.clear();
    for (const Wanted& w : wanted_) ::close(w.fd);
}

void FileLocks::add(int fd, const std::filesystem::path& path) {
    FileIdentity identity;
    if (!identity_of_fd(fd, identity)) return;
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own >= 0) wanted_.push_back({identity, own, path});
}

void FileLocks::lock_all(std::chrono::milliseconds wait) {
    std::sort(wanted_.begin(), wanted_.end(),
              [](const Wanted& a, const Wanted& b) { return a.identity < b.identity; });
    try {
        for (const Wanted& w : wanted_) held_.emplace_back(w.fd, w.path, wait);
    } catch (...) {
        held_.clear();
        throw;
    }
}

bool holds_lock(const FileIdentity& identity) {
    return held_locks().count(identity) != 0;
}

}  // namespace platform
