// GIMP palettes: "GIMP Palette", "Name:", "Columns: 16", then "R G B<tab>name" per colour, 8-bit
// levels; the one format that names its colours.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "interchange/exchange_palette.hpp"

namespace interchange {

bool looks_like_gpl(std::span<const std::uint8_t> bytes);
// Raises PaletteFormatError naming the line that is not a colour.
ExchangePalette read_gpl(std::span<const std::uint8_t> bytes);
// A colour without a name is named "Index N".
std::vector<std::uint8_t> write_gpl(const ExchangePalette& palette);
// The GIMP palette `file` with the colours and names of `palette`: the lines in front of its
// first colour are kept as they are.
std::vector<std::uint8_t> rewrite_gpl(std::span<const std::uint8_t> file,
                                      const ExchangePalette& palette);

}  // namespace interchange
