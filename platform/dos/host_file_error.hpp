// The one error of the host-file layer, shared by its pieces (the replacement, the change in
// place, the recovery) and raised to the program through host_files.hpp.
#pragma once

#include <filesystem>

#include "platform/pc/run_time_error.hpp"

namespace platform {

// A host file that cannot be read or written; the detail is the path and the reason.
struct HostFileError : RunTimeError {
    using RunTimeError::RunTimeError;
};

// Raises the HostFileError of a failed call on `path`: the standard message of `error` (an
// errno), the detail "PATH: reason".
[[noreturn]] void raise_host_file_error(int error, const std::filesystem::path& path);

}  // namespace platform
