// JASC-PAL palettes: "JASC-PAL", "0100", the count, then "R G B" per colour, 8-bit levels, CR LF
// line ends.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "interchange/exchange_palette.hpp"

namespace interchange {

bool looks_like_jasc(std::span<const std::uint8_t> bytes);
// Raises PaletteFormatError for a wrong version or count, or a line that is not a colour.
ExchangePalette read_jasc(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> write_jasc(const ExchangePalette& palette);
// The JASC-PAL palette `file` with the colours of `palette`, its byte order mark kept.
std::vector<std::uint8_t> rewrite_jasc(std::span<const std::uint8_t> file,
                                       const ExchangePalette& palette);

}  // namespace interchange
