// PNG pictures as palettes: the palette of a PNG picture, read and written in its place, and a
// palette drawn as a sheet of swatches.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "interchange/exchange_palette.hpp"

namespace interchange {

// The picture's own palette (PLTE); FormatError when it has none, PngError when it is broken.
ExchangePalette read_png_palette(std::span<const std::uint8_t> bytes);
// How many colours the picture's PLTE chunk holds (at most 256, also more than its index depth
// reaches); PaletteFormatError when it has none.
std::size_t png_palette_room(std::span<const std::uint8_t> bytes);
// The picture with the colours of `palette` in its PLTE chunk (as many as the chunk holds; the
// others keep theirs) and the chunk's CRC made anew, every other byte as it was.
// PaletteFormatError when it has no PLTE chunk.
std::vector<std::uint8_t> png_with_palette(std::span<const std::uint8_t> bytes,
                                           const ExchangePalette& palette);
// A 256 x 256 indexed PNG of 16 x 16 swatches of 16 x 16 pixels, colour i at column i % 16 and
// row i / 16, with the palette as its own.
std::vector<std::uint8_t> swatch_sheet_png(const ExchangePalette& palette);

}  // namespace interchange
