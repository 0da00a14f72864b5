// The information line's boxes of the screen marked over the window's picture: a ring of dashes
// along the outer edge of each box, white and black for the cursor, yellow and black for a pending
// mark, so that the user finds them among any colours. Only the window's picture is marked; the
// emulated screen is not touched.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/host/picture_layout.hpp"
#include "platform/pc/frame.hpp"
#include "platform/pc/info_line.hpp"

namespace platform {

// One dash of a ring, in the picture's pixels; drawn in order, later dashes over earlier ones.
struct BoxDash {
    PixelRect rect;
    std::array<std::uint8_t, 3> colour{};
};

// The dashes of `boxes` (in the pixels of a `frame_w` x `frame_h` screen) on that screen scaled to
// `picture_w` x `picture_h`.
std::vector<BoxDash> box_dashes(int picture_w, int picture_h, int frame_w, int frame_h,
                                const std::vector<ScreenBox>& boxes);

// The frame pixels under `boxes`' rings, and the one beside them each way that sharp scaling mixes
// in: what must be scaled again when a ring goes.
PixelRect box_area(const ScreenBox& box, int frame_w, int frame_h);

// `dashes` drawn into `out` with the picture's corner at (x, y), what lands in it.
void draw_dashes(const std::vector<BoxDash>& dashes, Frame& out, int x, int y);

// Marks `boxes` on `picture`, that screen scaled.
void mark_screen_boxes(Frame& picture, int frame_w, int frame_h,
                       const std::vector<ScreenBox>& boxes);

}  // namespace platform
