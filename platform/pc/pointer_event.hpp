// A mouse event as the program sees it: a click, a double click or wheel steps at a position in
// the pixels of the current mode's picture (320 x 200 in mode 13, 640 x 400 in the text mode),
// the picture a snapshot shows; or a file dragged onto the window and dropped there. Hosts make
// them; the keyboard buffer queues them.
#pragma once

#include <string>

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

}  // namespace platform
