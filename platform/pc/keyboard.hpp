// The keyboard buffer of the emulated PC and the waits built on it. Hosts push key presses; the
// program pulls them. Every wait blocks in the host (events or the PC timer), never spinning.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/pc/pointer.hpp"
#include "platform/pc/types.hpp"

namespace platform {

class Keyboard {
  public:
    // A key goes down: an ordinary key (0..255) as one byte, an extended key (256 + scan) as
    // byte 0 followed by the scan code.
    void press(KeyCode code);
    // A pointer event joins the same queue, behind the keys pressed before it.
    void point(const PointerEvent& event);
    // "" when no key is waiting, one character, or "\0" + scan code. Pointer events ahead of the
    // key are dropped: a screen that does not take the mouse ignores it.
    std::string poll();
    // The pointer event at the front of the queue, if the front is one.
    std::optional<PointerEvent> poll_pointer();
    bool empty() const { return buffer_.empty() && pointer_events_.empty(); }
    // Counts every key that went down, so a wait can tell a new press from one already waiting.
    std::uint64_t presses() const { return presses_; }
    // Counts keys and pointer events, so a host can tell when something arrived.
    std::uint64_t inputs() const { return presses_ + pointer_count_; }
    void clear();

  private:
    struct QueuedPointer {
        PointerEvent event;
        std::uint64_t bytes_before = 0;  // key bytes queued before it, counted since the start
    };
    void drop_pointers_before_next_key();

    std::deque<char> buffer_;
    std::deque<QueuedPointer> pointer_events_;
    std::uint64_t presses_ = 0;
    std::uint64_t pointer_count_ = 0;
    std::uint64_t bytes_pushed_ = 0;
    std::uint64_t bytes_taken_ = 0;
};

// The PC timer runs at 1,193,182 / 65,536 ticks per second; a program second is 18 ticks.
inline constexpr double kTicksPerSecond = 1193182.0 / 65536.0;
inline constexpr int kTicksPerProgramSecond = 18;

// Services of the running machine.
std::string poll_key();
// Waits for a key and returns its KeyCode (the program keeps it in its last_key).
KeyCode read_key();
// read_key for a screen that takes the mouse: a pointer event becomes the keys `translate` gives
// for it, handed out one per call from `pending`, so the mouse runs the screen's key commands.
KeyCode read_key_or_pointer(std::deque<KeyCode>& pending, const PointerKeys& translate);
// Waits until a key goes down or the seconds pass (0: no limit). A key already waiting does not end
// the wait and stays unread.
void wait_key_or_time(int seconds);
// Writes the prompt and "? ", reads a line up to Enter (blanks trimmed, quotes, a comma asks
// again), writes a line end.
std::string read_line(const std::string& prompt);

}  // namespace platform
