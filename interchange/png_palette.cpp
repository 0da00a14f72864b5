// Palettes from and to PNG pictures.
#include "interchange/png_palette.hpp"

#include "interchange/format_error.hpp"
#include "interchange/png_image.hpp"

namespace interchange {

namespace {

constexpr int kSwatchCells = 16;
constexpr int kSwatchPixels = 16;

}  // namespace

ExchangePalette read_png_palette(std::span<const std::uint8_t> bytes) {
    const PngInfo info = read_png_info(bytes);
    if (info.palette.empty()) throw FormatError("the PNG picture has no palette");
    ExchangePalette palette;
    palette.colours = info.palette;
    return palette;
}

std::vector<std::uint8_t> swatch_sheet_png(const ExchangePalette& palette) {
    IndexedImage sheet;
    sheet.width = kSwatchCells * kSwatchPixels;
    sheet.height = kSwatchCells * kSwatchPixels;
    sheet.palette = palette.colours;
    sheet.palette.resize(kPaletteEntries);
    sheet.pixels.resize(static_cast<std::size_t>(sheet.width) * sheet.height);
    for (int y = 0; y < sheet.height; ++y) {
        for (int x = 0; x < sheet.width; ++x) {
            const int index = (y / kSwatchPixels) * kSwatchCells + x / kSwatchPixels;
            sheet.pixels[static_cast<std::size_t>(y * sheet.width + x)] =
                static_cast<std::uint8_t>(index);
        }
    }
    return write_indexed_png(sheet);
}

}  // namespace interchange
