// The keyboard buffer of the emulated PC: hosts push key presses and pointer events into it; the
// keyboard services (keyboard.hpp) pull them out for the program.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/pc/pointer_event.hpp"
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

}  // namespace platform
