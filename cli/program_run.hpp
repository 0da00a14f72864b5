// The program on a host: the emulated PC set up over it, the program run to its end, and the way
// it ended as the exit status.
#pragma once

#include "platform/dos/machine.hpp"
#include "platform/pc/host.hpp"

namespace cli {

inline constexpr int kExitQuit = 0;
inline constexpr int kExitRunTimeError = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitKeysRanOut = 3;

// Runs the program on `host` until it ends. `shows_errors`: a run-time error stays on the screen
// until a key is pressed (it is always written to standard error).
int run_on_host(platform::Host& host, const platform::MachineConfig& config, bool shows_errors);

}  // namespace cli
