// Palettes from and to PNG pictures.
#include "interchange/png_palette.hpp"

#include <algorithm>

#include "interchange/format_error.hpp"
#include "interchange/png_image.hpp"

namespace interchange {

namespace {

constexpr int kSwatchCells = 16;
constexpr int kSwatchPixels = 16;
// The PLTE chunk, which comes before the picture's data; PaletteFormatError when there is none.
PngChunk palette_chunk(std::span<const std::uint8_t> bytes) {
    if (!looks_like_png(bytes)) throw PaletteFormatError("not a PNG picture");
    if (const auto chunk = find_png_chunk(bytes, "PLTE")) return *chunk;
    throw PaletteFormatError("the PNG picture has no palette");
}

}  // namespace

ExchangePalette read_png_palette(std::span<const std::uint8_t> bytes) {
    const PngInfo info = read_png_info(bytes);
    if (info.palette.empty()) throw FormatError("the PNG picture has no palette");
    ExchangePalette palette;
    palette.colours = info.palette;
    return palette;
}

std::size_t png_palette_room(std::span<const std::uint8_t> bytes) {
    // As many as the chunk holds, also beyond what the index depth reaches.
    return std::min(palette_chunk(bytes).length / 3, kPaletteEntries);
}

std::vector<std::uint8_t> png_with_palette(std::span<const std::uint8_t> bytes,
                                           const ExchangePalette& palette) {
    const PngChunk plte = palette_chunk(bytes);
    std::vector<std::uint8_t> out(bytes.begin(), bytes.end());
    const std::size_t data = plte.at + 8;
    const std::size_t count = std::min(plte.length / 3, palette.colours.size());
    for (std::size_t i = 0; i < count; ++i) {
        std::copy(palette.colours[i].begin(), palette.colours[i].end(),
                  out.begin() + static_cast<std::ptrdiff_t>(data + 3 * i));
    }
    // The CRC covers the chunk's type and data.
    const std::uint32_t crc = png_crc(std::span(out).subspan(plte.at + 4, 4 + plte.length));
    for (std::size_t k = 0; k < 4; ++k) {
        out[data + plte.length + k] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
    }
    return out;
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
