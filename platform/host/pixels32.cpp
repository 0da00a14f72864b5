// Rectangles and scaled pictures drawn into 32-bit pixels, clipped to what may be written.
#include "platform/host/pixels32.hpp"

#include <algorithm>

namespace platform {

Pixels32 Pixels32::shifted(int dx, int dy) const {
    Pixels32 moved = *this;
    moved.origin_x -= dx;
    moved.origin_y -= dy;
    moved.bounds.x -= dx;
    moved.bounds.y -= dy;
    return moved;
}

PixelRect intersection(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

void fill(const Pixels32& out, const PixelRect& rect, std::uint8_t r, std::uint8_t g,
          std::uint8_t b) {
    const PixelRect inside = intersection(rect, out.bounds);
    const std::uint32_t v = out.value(r, g, b);
    for (int y = inside.y; y < inside.y + inside.h; ++y) {
        std::uint32_t* row = out.at(inside.x, y);
        std::fill(row, row + inside.w, v);
    }
}

void put_scaled(const Pixels32& out, const Frame& image, int scale, int x, int y) {
    if (scale <= 0) return;
    const PixelRect inside =
        intersection({x, y, image.width * scale, image.height * scale}, out.bounds);
    for (int oy = inside.y; oy < inside.y + inside.h; ++oy) {
        const std::uint8_t* row =
            image.rgb.data() + static_cast<std::size_t>((oy - y) / scale) * image.width * 3;
        std::uint32_t* to = out.at(inside.x, oy);
        for (int ox = inside.x; ox < inside.x + inside.w; ++ox) {
            const std::uint8_t* p = row + static_cast<std::size_t>((ox - x) / scale) * 3;
            *to++ = out.value(p[0], p[1], p[2]);
        }
    }
}

}  // namespace platform
