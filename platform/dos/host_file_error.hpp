// The one error of the host-file layer, shared by its pieces (the replacement, the change in
// place, the recovery) and raised to the program through host_files.hpp.
#pragma once

#include "platform/pc/run_time_error.hpp"

namespace platform {

// A host file that cannot be read or written; the detail is the path and the reason.
struct HostFileError : RunTimeError {
    using RunTimeError::RunTimeError;
};

}  // namespace platform
