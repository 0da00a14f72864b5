// The PC timer: its rate, and the program's second counted in its ticks.
#pragma once

#include <cstdint>

namespace platform {

// The PC timer runs at 1,193,182 / 65,536 ticks per second; a program second is 18 ticks.
inline constexpr std::uint64_t kTimerHz = 1193182;
inline constexpr std::uint64_t kTimerDivisor = 65536;
inline constexpr double kTicksPerSecond = static_cast<double>(kTimerHz) / kTimerDivisor;
inline constexpr int kTicksPerProgramSecond = 18;

}  // namespace platform
