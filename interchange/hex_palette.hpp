// Hex lists, the palette files of today's palette sites: one colour a line as six hexadecimal
// digits RRGGBB (a '#' in front is taken too), 8-bit levels, blank lines skipped. Told by its
// name (see the table of formats), or by content alone whatever the name (a list named .txt).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "interchange/exchange_palette.hpp"

namespace interchange {

// No byte 0: text, as a file named as a hex list must be to be taken for one.
bool has_no_nul(std::span<const std::uint8_t> bytes);
// Every line that is not blank a colour, 1 to 256 of them.
bool looks_like_hex_list(const std::string& name, std::span<const std::uint8_t> bytes);
// Raises PaletteFormatError naming the first line that is not a colour.
ExchangePalette read_hex(std::span<const std::uint8_t> bytes);
// "rrggbb" and LF for each colour.
std::vector<std::uint8_t> write_hex(const ExchangePalette& palette);
// The list in the line ends of `file`.
std::vector<std::uint8_t> rewrite_hex(std::span<const std::uint8_t> file,
                                      const ExchangePalette& palette);

}  // namespace interchange
