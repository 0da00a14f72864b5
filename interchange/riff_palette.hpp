// RIFF palettes (".pal" files of the RIFF "PAL " form): a "data" chunk of version 0x0300, a
// colour count and red, green, blue, flags per colour, all levels 8-bit. Pure functions.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "interchange/exchange_palette.hpp"

namespace interchange {

bool looks_like_riff_palette(std::span<const std::uint8_t> bytes);
// Raises PaletteFormatError for a broken file or a count of 0 or more than 256.
ExchangePalette read_riff_palette(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> write_riff_palette(const ExchangePalette& palette);
// A RIFF palette put in place of `file`: written anew, the colours' flags 0.
std::vector<std::uint8_t> rewrite_riff_palette(std::span<const std::uint8_t> file,
                                               const ExchangePalette& palette);

}  // namespace interchange
