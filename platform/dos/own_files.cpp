// The checked opens: an O_PATH descriptor looked at with fstat, then the file it names opened
// through it (a folder with openat, a file through /proc/self/fd, which opens that very inode).
#include "platform/dos/own_files.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <string>

namespace platform {

FileIdentity identity_of(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

namespace {

// This process's id once asked; 0 again in a child made by fork(), until it asks.
std::atomic<pid_t> asked_process{0};

}  // namespace

pid_t this_process() {
    pid_t pid = asked_process.load(std::memory_order_relaxed);
    if (pid != 0) return pid;
#ifndef __EMSCRIPTEN__
    static const bool forgotten_in_children = [] {
        ::pthread_atfork(nullptr, nullptr, [] { asked_process.store(0); });
        return true;
    }();
    (void)forgotten_in_children;
#endif
    pid = ::getpid();
    asked_process.store(pid, std::memory_order_relaxed);
    return pid;
}

namespace {

struct ProcessIds {
    std::atomic<pid_t> asked_in{-1};
    uid_t user = 0;
    gid_t group = 0;
};

// Asked once per process, whichever thread asks first; a child made by fork() asks again.
const ProcessIds& process_ids() {
    static ProcessIds ids;
    static std::mutex asking;
    const pid_t now = this_process();
    if (ids.asked_in.load(std::memory_order_acquire) != now) {
        const std::lock_guard<std::mutex> lock(asking);
        if (ids.asked_in.load(std::memory_order_relaxed) != now) {
            ids.user = ::geteuid();
            ids.group = ::getegid();
            ids.asked_in.store(now, std::memory_order_release);
        }
    }
    return ids;
}

}  // namespace

uid_t process_user() {
    return process_ids().user;
}

gid_t process_group() {
    return process_ids().group;
}

int open_checked(int folder_fd, const char* name, int flags,
                 const std::function<bool(const struct stat&)>& wanted, struct stat& st) {
    st = {};
    const int path_fd = ::openat(folder_fd, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (path_fd < 0) return -1;
    int fd = -1;
    errno = EINVAL;  // not what was wanted
    if (::fstat(path_fd, &st) == 0 && wanted(st)) {
        const int open_flags = (flags & ~O_CREAT) | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;
        if (S_ISDIR(st.st_mode)) {
            fd = ::openat(path_fd, ".", open_flags | O_DIRECTORY);
        } else {
            const std::string self = "/proc/self/fd/" + std::to_string(path_fd);
            fd = ::open(self.c_str(), open_flags & ~O_NOFOLLOW);
        }
        struct stat opened {};
        // What was opened is what was looked at (a /proc that is not there opens nothing).
        if (fd >= 0 && (::fstat(fd, &opened) != 0 || identity_of(opened) != identity_of(st) ||
                        (opened.st_mode & S_IFMT) != (st.st_mode & S_IFMT))) {
            ::close(fd);
            fd = -1;
        }
        if (fd >= 0 && (flags & O_NONBLOCK) == 0)
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        if (fd >= 0) st = opened;
    }
    const int error = errno;
    ::close(path_fd);
    errno = error;
    return fd;
}

int open_trusted_folder(int folder_fd, const char* name) {
    struct stat st {};
    return open_checked(
        folder_fd, name, O_RDONLY | O_DIRECTORY,
        [](const struct stat& s) {
            return S_ISDIR(s.st_mode) && s.st_uid == process_user() && (s.st_mode & 022) == 0;
        },
        st);
}

int open_own_file(int folder_fd, const char* name, int flags) {
    struct stat st {};
    return open_checked(
        folder_fd, name, flags,
        [](const struct stat& s) {
            return S_ISREG(s.st_mode) && s.st_uid == process_user() && s.st_nlink == 1;
        },
        st);
}

}  // namespace platform
