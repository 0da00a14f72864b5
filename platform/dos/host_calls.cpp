// Host calls with one behaviour on Linux and on the browser's in-memory file system.
#include "platform/dos/host_calls.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dos/host_files_cleanup.hpp"

#ifdef __EMSCRIPTEN__
#include <sys/random.h>

#include <cstdint>
#endif

namespace platform {

int rename_replacing(int from_dir, const char* from, int to_dir, const char* to) {
#ifdef __EMSCRIPTEN__
    // The in-memory file system keeps a file renamed over in its name cache, where an unlink of
    // the new file finds it again: it goes first. Nothing comes between the two calls (one
    // thread, and the page saves the files to the browser's storage only while the program
    // waits), so the replacement stays whole as seen from outside.
    if (::unlinkat(to_dir, to, 0) != 0 && errno != ENOENT) return -1;
#endif
    return ::renameat(from_dir, from, to_dir, to);
}

int sync_folder(int folder_fd) {
    const int fd = ::openat(folder_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error == EINVAL || error == EROFS || error == ENOTSUP ? 0 : error;
}

int sync_file_system(int fd) {
#ifdef __EMSCRIPTEN__
    (void)fd;
    return ENOSYS;
#else
    return ::syncfs(fd) == 0 ? 0 : errno;
#endif
}

mode_t new_file_mode() {
#ifdef __EMSCRIPTEN__
    // The umask there is only stored (starting at 0777, which would make every new file
    // unreadable); the usual one stands in.
    return 0644;
#else
    // The process's umask, set before it started, looked at once: reading it means setting it for
    // a moment, which must not happen on several threads at once.
    static const mode_t mode = [] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return 0666 & ~mask;
    }();
    return mode;
#endif
}

#ifdef __EMSCRIPTEN__
namespace {

// Fills the XXXXXX at the end of `pattern` with random letters and digits; false when `pattern`
// does not end so.
bool fill_random_name(char* pattern) {
    const std::size_t length = std::strlen(pattern);
    if (length < 6 || std::strcmp(pattern + length - 6, "XXXXXX") != 0) return false;
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uint8_t random[6] = {};
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return false;
    for (std::size_t i = 0; i < 6; ++i) {
        pattern[length - 6 + i] = kLetters[random[i] % (sizeof kLetters - 1)];
    }
    return true;
}

constexpr int kAttempts = 100;

}  // namespace

char* make_unique_folder(char* pattern) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (!fill_random_name(pattern)) {
            errno = EINVAL;
            return nullptr;
        }
        if (::mkdir(pattern, 0700) == 0) return pattern;
        if (errno != EEXIST) return nullptr;
        std::memcpy(pattern + std::strlen(pattern) - 6, "XXXXXX", 6);
    }
    return nullptr;
}

int make_unique_file(char* pattern, int flags) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (!fill_random_name(pattern)) {
            errno = EINVAL;
            return -1;
        }
        const int fd = ::open(pattern, O_RDWR | O_CREAT | O_EXCL | flags, 0600);
        if (fd >= 0) return fd;
        if (errno != EEXIST) return -1;
        std::memcpy(pattern + std::strlen(pattern) - 6, "XXXXXX", 6);
    }
    return -1;
}
#else
char* make_unique_folder(char* pattern) {
    return ::mkdtemp(pattern);
}

int make_unique_file(char* pattern, int flags) {
    return ::mkostemp(pattern, flags);
}
#endif

int copy_range(int in, int out, std::int64_t size, std::int64_t out_offset) {
    for (std::int64_t at = 0; at < size;) {
#ifdef SEEK_DATA
        std::int64_t data = ::lseek(in, at, SEEK_DATA);
        if (data < 0 && errno == ENXIO) break;  // a hole to the end
        if (data < 0) data = at;                // no hole information: copy it all
        if (data >= size) break;
        std::int64_t hole = ::lseek(in, data, SEEK_HOLE);
        if (hole < 0 || hole > size) hole = size;
#else
        const std::int64_t data = at;  // no hole information here: copy it all
        const std::int64_t hole = size;
#endif
        loff_t in_at = data, out_at = out_offset + data;
        while (in_at < hole) {
            const ssize_t n = ::copy_file_range(in, &in_at, out, &out_at,
                                                static_cast<std::size_t>(hole - in_at), 0);
            if (n > 0) continue;
            if (n == 0) return EIO;  // the source ended early
            if (errno == EINTR) continue;
            if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
                return errno;
            // No copy in the kernel between these files: through a buffer.
            const int error = copy_bytes_plainly(in, in_at, out, out_at, hole - in_at);
            if (error != 0) return error;
            in_at = hole;
        }
        at = hole;
    }
    return 0;
}

}  // namespace platform
