// The information line's picture, cell by cell.
#include "platform/host/info_line_image.hpp"

#include <algorithm>

#include "platform/host/picture_layout.hpp"
#include "platform/pc/font.hpp"
#include "platform/pc/types.hpp"
#include "platform/pc/vga.hpp"

namespace platform {

namespace {

using Rgb = std::array<std::uint8_t, 3>;

Rgb register_colour(const std::array<std::uint8_t, 768>& registers, int index) {
    const auto at = static_cast<std::size_t>(index) * 3;
    return {level6_to_8(registers[at]), level6_to_8(registers[at + 1]),
            level6_to_8(registers[at + 2])};
}

void put_cell(Frame& image, int column, std::uint8_t code, const Rgb& fg, const Rgb& bg) {
    const Glyph16& glyph = glyph16(code);
    for (int gy = 0; gy < kInfoGlyphHeight; ++gy) {
        const std::uint8_t bits = glyph.rows[static_cast<std::size_t>(gy)];
        std::uint8_t* out =
            image.rgb.data() +
            (static_cast<std::size_t>(kInfoMargin + gy) * static_cast<std::size_t>(image.width) +
             static_cast<std::size_t>(column * kInfoGlyphWidth)) *
                3;
        for (int gx = 0; gx < kInfoGlyphWidth; ++gx) {
            const Rgb& colour = (bits & (0x80 >> gx)) ? fg : bg;
            std::copy(colour.begin(), colour.end(), out);
            out += 3;
        }
    }
}

}  // namespace

Frame info_line_image(const InfoLine& line, int columns,
                      const std::array<std::uint8_t, 768>& registers) {
    static const std::array<std::uint8_t, 768> kTextColours = default_registers(0);
    Frame image;
    image.width = std::max(columns, 0) * kInfoGlyphWidth;
    image.height = kInfoGlyphHeight + 2 * kInfoMargin;
    image.rgb.assign(static_cast<std::size_t>(image.width) * image.height * 3, 0);
    int column = 0;
    for (const InfoLine::Part& part : line.parts) {
        const Rgb fg = register_colour(kTextColours, part.attribute & 0x0F);
        const Rgb bg = register_colour(kTextColours, (part.attribute >> 4) & 0x07);
        const Rgb swatch =
            part.swatch >= 0 && part.swatch < 256 ? register_colour(registers, part.swatch) : bg;
        for (const char c : part.text) {
            if (column >= columns) return image;
            if (part.swatch >= 0) {
                put_cell(image, column, ' ', swatch, swatch);
            } else {
                put_cell(image, column, static_cast<std::uint8_t>(c), fg, bg);
            }
            ++column;
        }
    }
    return image;
}

}  // namespace platform
