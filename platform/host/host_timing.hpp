// The times that the hosts with a real clock share (the window and the browser's canvas): the PC
// timer's ticks against the host's milliseconds, how long a notice stays up and how often a busy
// program's progress is shown.
#pragma once

#include <cstdint>

#include "platform/pc/timer.hpp"

namespace platform {

// While the program works without waiting, show its progress at most this often.
inline constexpr std::uint64_t kPumpPresentInterval_ms = 40;
// How long a notice stays up.
inline constexpr std::uint64_t kNoticeDuration_ms = 2000;

// The PC timer's ticks in `ms` milliseconds.
constexpr std::uint64_t ticks_of_ms(std::uint64_t ms) {
    return ms * kTimerHz / (kTimerDivisor * 1000);
}

// The first millisecond at which the tick count reaches `tick`.
constexpr std::uint64_t ms_of_tick(std::uint64_t tick) {
    return (tick * kTimerDivisor * 1000 + kTimerHz - 1) / kTimerHz;
}

}  // namespace platform
