// ACT palettes: 256 x red, green, blue of 8-bit levels (768 bytes), or those and a 4-byte trailer
// of colour count and transparent index (772 bytes), or and 3 bytes more (771 bytes, as a public
// converter writes them). Told by its name with any of the sizes (see the table of formats), or
// by the size of 772 bytes alone. The colours are always the first 768 bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "interchange/exchange_palette.hpp"

namespace interchange {

// Of one of the sizes, 768, 771 or 772 bytes.
bool has_act_size(std::span<const std::uint8_t> bytes);
// Of 772 bytes, the size only an ACT palette with its trailer has.
bool has_act_trailer(std::span<const std::uint8_t> bytes);
// Raises PaletteFormatError for a size of none of 768, 771 and 772 bytes.
ExchangePalette read_act(std::span<const std::uint8_t> bytes);
// 768 bytes for 256 colours; fewer colours keep their count in the 772-byte form.
std::vector<std::uint8_t> write_act(const ExchangePalette& palette);
// The ACT file `file` with the colours of `palette`: a file with a trailer keeps it, with the new
// count and its own transparent index; the 3 bytes after the colours of a 771-byte file stay.
std::vector<std::uint8_t> rewrite_act(std::span<const std::uint8_t> file,
                                      const ExchangePalette& palette);

}  // namespace interchange
