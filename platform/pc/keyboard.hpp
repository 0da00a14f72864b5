// The keyboard buffer of the emulated PC and the waits built on it. Hosts push key presses; the
// program pulls them. Every wait blocks in the host (events or the PC timer), never spinning.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/pc/types.hpp"

namespace platform {

class Keyboard {
  public:
    // A key goes down: an ordinary key (0..255) as one byte, an extended key (256 + scan) as
    // byte 0 followed by the scan code.
    void press(KeyCode code);
    // "" when empty, one character, or "\0" + scan code.
    std::string poll();
    bool empty() const { return buffer_.empty(); }
    // Counts every key that went down, so a wait can tell a new press from one already waiting.
    std::uint64_t presses() const { return presses_; }
    void clear() { buffer_.clear(); }

  private:
    std::deque<char> buffer_;
    std::uint64_t presses_ = 0;
};

// The PC timer runs at 1,193,182 / 65,536 ticks per second; a program second is 18 ticks.
inline constexpr double kTicksPerSecond = 1193182.0 / 65536.0;
inline constexpr int kTicksPerProgramSecond = 18;

// Services of the running machine.
std::string poll_key();
// Waits for a key and returns its KeyCode (the program keeps it in its last_key).
KeyCode read_key();
// Waits until a key goes down or the seconds pass (0: no limit). A key already waiting does not end
// the wait and stays unread.
void wait_key_or_time(int seconds);
// Writes the prompt and "? ", reads a line up to Enter (blanks trimmed, quotes, a comma asks
// again), writes a line end.
std::string read_line(const std::string& prompt);

}  // namespace platform
