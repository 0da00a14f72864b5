// Drawing into 32-bit pixels, as a window's frame buffer or a locked texture holds them: the
// channels at the shifts the buffer's format gives, for the window's own drawing of the picture,
// its marks, the information line and the notice.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/host/picture_layout.hpp"
#include "platform/pc/frame.hpp"

namespace platform {

// Pixel (x, y) is pixels[(y - origin_y) * pitch + (x - origin_x)] for x, y in `bounds`; its
// channels at the shifts, `fixed` set in every pixel written.
struct Pixels32 {
    std::uint32_t* pixels = nullptr;
    int pitch = 0;  // in pixels
    int origin_x = 0, origin_y = 0;
    PixelRect bounds;  // what may be written
    int red_shift = 16, green_shift = 8, blue_shift = 0;
    std::uint32_t fixed = 0;

    std::uint32_t value(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
        return fixed | static_cast<std::uint32_t>(r) << red_shift |
               static_cast<std::uint32_t>(g) << green_shift |
               static_cast<std::uint32_t>(b) << blue_shift;
    }
    std::uint32_t* at(int x, int y) const {
        return pixels + static_cast<std::ptrdiff_t>(y - origin_y) * pitch + (x - origin_x);
    }
    // The same pixels seen with (dx, dy) as their origin: what is drawn at (0, 0) lands at (dx,
    // dy).
    Pixels32 shifted(int dx, int dy) const;
};

// `a` and `b` overlapping; empty when they do not.
PixelRect intersection(const PixelRect& a, const PixelRect& b);

void fill(const Pixels32& out, const PixelRect& rect, std::uint8_t r, std::uint8_t g,
          std::uint8_t b);
// `image` with every pixel a `scale` x `scale` block, its top left corner at (x, y).
void put_scaled(const Pixels32& out, const Frame& image, int scale, int x, int y);

}  // namespace platform
