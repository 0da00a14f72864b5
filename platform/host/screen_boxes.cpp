// Dashed rings drawn into the scaled picture, a quarter of an emulated pixel wide (one output pixel
// at least).
#include "platform/host/screen_boxes.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace platform {

namespace {

using Rgb = std::array<std::uint8_t, 3>;
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kYellow{255, 255, 85};
constexpr int kDash = 3;  // output pixels of each colour along the ring

// Pixels outside the picture are dropped, so a box that reaches past an edge is clipped instead of
// writing outside the buffer.
void put(Frame& picture, int x, int y, const Rgb& colour) {
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return;
    std::copy(colour.begin(), colour.end(),
              picture.rgb.begin() + 3 * (static_cast<std::ptrdiff_t>(y) * picture.width + x));
}

}  // namespace

void mark_screen_boxes(Frame& picture, int frame_w, int frame_h,
                       const std::vector<ScreenBox>& boxes) {
    if (frame_w <= 0 || frame_h <= 0) return;
    // Integer division: a 320-pixel screen shown 2560 wide has 8 output pixels per emulated one,
    // hence a ring 2 thick; below a scale of 8 it stays at 1.
    const int thickness = std::max(1, picture.width / frame_w / 4);
    for (const ScreenBox& box : boxes) {
        const Rgb& light = box.kind == ScreenBox::Kind::Cursor ? kWhite : kYellow;
        const int x1 = box.x1 * picture.width / frame_w;
        // Box corners are inclusive, so the far edge is where the next emulated pixel starts, less
        // one. At three times the size, columns 10 to 19 cover output pixels 30 to 59.
        const int x2 = (box.x2 + 1) * picture.width / frame_w - 1;
        const int y1 = box.y1 * picture.height / frame_h;
        const int y2 = (box.y2 + 1) * picture.height / frame_h - 1;
        // Each pass draws one ring further inwards, which keeps the mark within its box.
        for (int t = 0; t < thickness; ++t) {
            for (int x = x1; x <= x2; ++x) {
                const Rgb& colour = ((x - x1) / kDash) % 2 == 0 ? light : kBlack;
                put(picture, x, y1 + t, colour);
                put(picture, x, y2 - t, colour);
            }
            for (int y = y1; y <= y2; ++y) {
                const Rgb& colour = ((y - y1) / kDash) % 2 == 0 ? light : kBlack;
                put(picture, x1 + t, y, colour);
                put(picture, x2 - t, y, colour);
            }
        }
    }
}

}  // namespace platform
