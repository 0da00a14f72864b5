// The batch commands' side of the host console: all of standard input, whether standard error is
// a terminal (for a progress line), and a steady clock to time a batch by.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Everything on standard input up to its end; raises HostFileError when it cannot be read.
std::vector<std::uint8_t> read_standard_input();
bool standard_error_is_terminal();
// Seconds since some fixed moment, never going back.
double steady_seconds();

}  // namespace platform
