// What screens make of the mouse (pointer_event.hpp): the text cell under a pointer event, and
// the keys a screen turns an event into.
#pragma once

#include <functional>
#include <vector>

#include "platform/pc/pointer_event.hpp"
#include "platform/pc/types.hpp"

namespace platform {

// The text cell under a pointer position in the current mode, rows and columns from 1.
struct TextCell {
    int row = 0;
    int column = 0;
};
TextCell text_cell_at(const PointerEvent& event);

// How a screen takes the mouse: the keys that do what the pointer event asks, in order (none: the
// event does nothing there).
using PointerKeys = std::function<std::vector<KeyCode>(const PointerEvent&)>;

// Moves along one axis from `from` to `to` with one key per step, without wrapping.
void append_steps(std::vector<KeyCode>& keys, int from, int to, KeyCode back, KeyCode forward);

}  // namespace platform
