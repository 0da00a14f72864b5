// The mouse as the program sees it: a click, a double click or wheel steps at a position in the
// pixels of the current mode's picture (320 x 200 in mode 13, 640 x 400 in the text mode), the
// picture a snapshot shows; or a file dragged onto the window and dropped there.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/pc/types.hpp"

namespace platform {

struct PointerEvent {
    enum class Kind { Click, DoubleClick, Wheel, Drop };
    Kind kind = Kind::Click;
    int x = 0;
    int y = 0;
    int wheel_steps = 0;      // Wheel: positive away from the user (up), negative towards
    int mode = 0;             // the display mode whose picture the position is in
    std::string host_path{};  // Drop: the dropped file's absolute host path (the drive finds its
                              // DOS path)
};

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
