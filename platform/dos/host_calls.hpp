// The host calls whose behaviour differs where the program runs on the browser's in-memory file
// system rather than on Linux's: there a file renamed over another leaves the other in the file
// system's name cache, and the umask is a number the file system never applies, starting at 0777
// (a new file of mode 0 could not even be duplicated: a duplicate opens the file's path again).
// Each call here gives Linux's result on both. There, too, the C library makes the names of
// mkdtemp and mkostemp from a clock of whole milliseconds, so two made in one millisecond collide
// on every retry: the names here come from the system's random source.
#pragma once

#include <sys/types.h>

#include <cstdint>

namespace platform {

// renameat() of `from` over `to` in the directories `from_dir` and `to_dir`, with whatever `to`
// named gone for good afterwards. 0, or -1 with errno.
int rename_replacing(int from_dir, const char* from, int to_dir, const char* to);

// fsync() of the open folder `folder_fd`, so that its entries are on the disk: 0, also where the
// folder cannot be opened to be read (its entries go to disk in their time) or the file system
// refuses to sync a folder at all (EINVAL, EROFS, ENOTSUP, as the browser's does); else the errno.
int sync_folder(int folder_fd);

// syncfs() of the file system that holds `fd`, so that everything written to it is on the disk:
// 0, else the errno (ENOSYS where there is no such call, as in the browser).
int sync_file_system(int fd);

// The mode of a new file: 0666 less the umask (0644 where the umask is not the file system's).
mode_t new_file_mode();

// mkdtemp() and mkostemp(): `pattern` ends in XXXXXX, which is replaced by the name made (a
// folder of mode 0700, a file of mode 0600 opened O_RDWR | O_CREAT | O_EXCL | `flags`). The
// folder's path or the file's descriptor; nullptr or -1 with errno.
char* make_unique_folder(char* pattern);
int make_unique_file(char* pattern, int flags);

// Copies the first `size` bytes of `in` to `out` at `out_offset`, by the kernel where it can
// (through a buffer where it cannot, as in the browser); holes are skipped (they read as zeros
// where `out` has none). 0, or the errno of the failure.
int copy_range(int in, int out, std::int64_t size, std::int64_t out_offset);

}  // namespace platform
