// The PC timer: its rate, and the program's second counted in its ticks.
#pragma once

namespace platform {

// The PC timer runs at 1,193,182 / 65,536 ticks per second; a program second is 18 ticks.
inline constexpr double kTicksPerSecond = 1193182.0 / 65536.0;
inline constexpr int kTicksPerProgramSecond = 18;

}  // namespace platform
