// Opening what the program reads back from a place it cannot watch (its private folders, the
// files a killed run was changing): each entry is looked at without being opened first (O_PATH,
// no link followed), and opened for reading or writing only when it is what it must be, by the
// descriptor looked at, so that no FIFO or device is ever opened (nor waited on) and nothing
// swapped in between the look and the open is taken for it.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <functional>

#include "platform/pc/types.hpp"

namespace platform {

// A file by its device and inode.
FileIdentity identity_of(const struct stat& st);

// The process's id, asked once, and again only in a child made by fork(): whose the journal and
// the locks a process holds are (a child's are not its parent's).
pid_t this_process();
// The effective user and group of the process, asked once (again after a fork).
uid_t process_user();
gid_t process_group();

// Opens the entry `name` of the folder `folder_fd` (AT_FDCWD: `name` is a path) with `flags`
// (O_RDONLY, O_RDWR, O_DIRECTORY ...), when `wanted` says yes to what it is (its lstat): -1 else
// (errno EINVAL), or when it cannot be opened (errno). `st` gets what it is, all zero when there
// is nothing of its name.
int open_checked(int folder_fd, const char* name, int flags,
                 const std::function<bool(const struct stat&)>& wanted, struct stat& st);

// A folder the program may trust what it finds in: a directory of this user's (no link followed
// at its last part) that nobody else may write. -1 when it is not one.
int open_trusted_folder(int folder_fd, const char* name);
// A regular file of this user's with one name, in a trusted folder: what the program makes there.
int open_own_file(int folder_fd, const char* name, int flags);

}  // namespace platform
