// Character cells drawn into RGB pixels.
#include "platform/host/glyph_cell.hpp"

#include <algorithm>
#include <cstddef>

#include "platform/pc/font.hpp"

namespace platform {

void draw_glyph_cell(Frame& image, int x, int y, std::uint8_t code, const Rgb& fg, const Rgb& bg) {
    const Glyph16& glyph = glyph16(code);
    for (int gy = 0; gy < kGlyphCellHeight; ++gy) {
        const std::uint8_t bits = glyph.rows[static_cast<std::size_t>(gy)];
        // Pixels lie row by row, three bytes each: in a picture 640 wide, the row at y = 2
        // starting at x = 8 begins at byte (2 * 640 + 8) * 3 = 3864.
        std::uint8_t* out = image.rgb.data() + (static_cast<std::size_t>(y + gy) *
                                                    static_cast<std::size_t>(image.width) +
                                                static_cast<std::size_t>(x)) *
                                                   3;
        for (int gx = 0; gx < kGlyphCellWidth; ++gx) {
            // Bits 0x81 paint the two outer pixels in `fg`. The copy returns the place after its
            // three bytes, so `out` moves on to the next pixel.
            const Rgb& colour = (bits & (0x80 >> gx)) ? fg : bg;
            out = std::copy(colour.begin(), colour.end(), out);
        }
    }
}

}  // namespace platform
