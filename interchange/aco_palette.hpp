// Photoshop's colour swatches (.aco): sections of big-endian 16-bit words, a version (1 or 2) and
// a count, then per colour a colour space and four values; version 2 adds each colour's name
// (a 32-bit count of UTF-16 units, the terminating 0 among them, then the units). A file holds a
// version 1 section, a version 2 section, or both in that order. Read: the names of version 2
// where it is there; RGB (0..65535 a level) and grey (0..10000) colours; another colour space is
// refused with the swatch named. Written: both sections, RGB, named.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "interchange/exchange_palette.hpp"

namespace interchange {

// Beginning with the version 1 or 2 (the swatches have no signature: they are told by their name
// and this, see the table of formats).
bool has_aco_version(std::span<const std::uint8_t> bytes);
// Raises PaletteFormatError: a section past the end, another colour space, more than 256.
ExchangePalette read_aco(std::span<const std::uint8_t> bytes);
// A colour without a name is named "Index N".
std::vector<std::uint8_t> write_aco(const ExchangePalette& palette);
std::vector<std::uint8_t> rewrite_aco(std::span<const std::uint8_t> file,
                                      const ExchangePalette& palette);

}  // namespace interchange
