// Adobe's swatch exchange files (.ase): "ASEF", version 1.0 and a count of blocks, each block a
// type, a length and its data, all big-endian. A colour block holds its name (UTF-16), its model
// ("RGB ", "Gray", "CMYK", "LAB ") and levels as 32-bit floats from 0 to 1; blocks of a group
// start and end around colours. Read: the colours of every group in the order they stand, RGB
// and grey ones; a CMYK or LAB colour is refused with the swatch named. Written: one RGB colour
// block per colour, named.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "interchange/exchange_palette.hpp"

namespace interchange {

bool looks_like_ase(std::span<const std::uint8_t> bytes);
// Raises PaletteFormatError: a block past the end, a colour of another model, more than 256.
ExchangePalette read_ase(std::span<const std::uint8_t> bytes);
// A colour without a name is named "Index N".
std::vector<std::uint8_t> write_ase(const ExchangePalette& palette);
std::vector<std::uint8_t> rewrite_ase(std::span<const std::uint8_t> file,
                                      const ExchangePalette& palette);

}  // namespace interchange
