// The keyboard services of the running machine: the program pulls the keys the hosts pushed into
// the keyboard buffer (keyboard_buffer.hpp) and waits on them. Every wait blocks in the host
// (events or the PC timer), never spinning.
#pragma once

#include <deque>
#include <string>

#include "platform/pc/pointer.hpp"
#include "platform/pc/types.hpp"

namespace platform {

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
