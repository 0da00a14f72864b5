// paint.net's palettes: a text of one colour a line as eight hexadecimal digits AARRGGBB, lines
// that begin with ';' comments; 8-bit levels. Told by content alone (they are named .txt), and
// written for the extension .txt. The alpha of each colour is kept where the file is rewritten.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "interchange/exchange_palette.hpp"

namespace interchange {

// Every line a comment, blank or a colour, and 1 to 256 colours.
bool looks_like_paint_net(const std::string& name, std::span<const std::uint8_t> bytes);
// Raises PaletteFormatError naming the first line that is neither a comment nor a colour.
ExchangePalette read_paint_net(std::span<const std::uint8_t> bytes);
// Two comment lines, then "FFRRGGBB" for each colour, CR LF line ends.
std::vector<std::uint8_t> write_paint_net(const ExchangePalette& palette);
// The comments in front of the first colour kept, each colour with its own alpha (255 for a new
// one), the file's line ends.
std::vector<std::uint8_t> rewrite_paint_net(std::span<const std::uint8_t> file,
                                            const ExchangePalette& palette);

}  // namespace interchange
