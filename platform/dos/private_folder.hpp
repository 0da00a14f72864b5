// The program's private folders on the host: the batch commands' folder and the tests' folders
// are all made here, in one place and one way.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

// Where private folders go: the user's runtime folder ($XDG_RUNTIME_DIR: private, and in memory on
// most systems) when there is one, else $TMPDIR, else /tmp.
std::filesystem::path temporary_root();
// A new empty folder of the user's alone (mode 0700) below temporary_root(), named
// PREFIX-XXXXXX. Raises the run-time error of the host's reason when it cannot be made.
std::filesystem::path make_private_folder(const std::string& prefix);

}  // namespace platform
