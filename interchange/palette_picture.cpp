// Palette pictures.
#include "interchange/palette_picture.hpp"

#include "interchange/png_image.hpp"

namespace interchange {

bool is_palette_picture(const std::string&, std::span<const std::uint8_t> bytes) {
    if (!looks_like_png(bytes)) return false;
    try {
        const PngInfo info = read_png_info(bytes);
        return info.colour_type != PngColourType::Palette && info.height == 1 && info.width >= 1 &&
               static_cast<std::size_t>(info.width) <= kPaletteEntries;
    } catch (const PngError&) {
        return false;  // a PNG picture all the same, whose reader says what is wrong
    }
}

ExchangePalette read_palette_picture(std::span<const std::uint8_t> bytes) {
    ExchangePalette palette;
    palette.colours = read_rgb_png(bytes).pixels;
    return palette;
}

}  // namespace interchange
