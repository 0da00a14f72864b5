// Host calls with one behaviour on Linux and on the browser's in-memory file system.
#include "platform/dos/host_calls.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

mode_t new_file_mode() {
#ifdef __EMSCRIPTEN__
    // The umask there is only stored (starting at 0777, which would make every new file
    // unreadable); the usual one stands in.
    return 0644;
#else
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
#endif
}

}  // namespace platform
