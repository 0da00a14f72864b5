// The information line's boxes of the screen marked over the window's picture: a ring of dashes
// along the outer edge of each box, white and black for the cursor, yellow and black for a pending
// mark, so that the user finds them among any colours. Only the window's picture is marked; the
// emulated screen is not touched.
#pragma once

#include <vector>

#include "platform/pc/frame.hpp"
#include "platform/pc/info_line.hpp"

namespace platform {

// Marks `boxes` (in the pixels of a `frame_w` x `frame_h` screen) on `picture`, that screen scaled.
void mark_screen_boxes(Frame& picture, int frame_w, int frame_h,
                       const std::vector<ScreenBox>& boxes);

}  // namespace platform
