// Calls the browser build's C library declares but does not have. Each fails as a kernel without
// it would, so the host-file layer and the printer take the ways they already have for that: a
// copy through a buffer, a printer command that cannot start ("Device I/O error"). Random names
// come from the browser's random source.
#include <errno.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>

extern "C" {

ssize_t copy_file_range(int, off_t*, int, off_t*, size_t, unsigned) {
    errno = ENOSYS;
    return -1;
}

ssize_t getrandom(void* buffer, size_t length, unsigned) {
    const size_t count = std::min<size_t>(length, 256);  // getentropy's limit
    if (getentropy(buffer, count) != 0) return -1;
    return static_cast<ssize_t>(count);
}

int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                 char* const*, char* const*) {
    return ENOSYS;  // no processes in a browser tab
}

}  // extern "C"
