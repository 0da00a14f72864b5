// What the program must remove when SIGINT, SIGTERM or SIGHUP ends it: hidden temporary files
// beside the user's files and the program's private folders. The handler uses only
// async-signal-safe calls, then ends the process by the same signal.
#pragma once

#include <string>

namespace platform {

// Registers `path` (a file, or with `folder` a folder and the files in it) and returns its slot;
// -1 when every slot is taken (the path is then left to its owner alone).
int register_cleanup(const std::string& path, bool folder);
void unregister_cleanup(int slot);

// Removes the files of a folder (one level) and the folder, using only async-signal-safe calls.
void remove_flat_folder(const char* path) noexcept;

}  // namespace platform
