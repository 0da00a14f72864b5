// Raw palettes: the 768 bytes of 256 colours' red, green and blue levels and nothing else, as the
// program keeps them in the last 768 bytes of its palette files. Whether the levels of one are
// 6-bit or 8-bit is told by its name and content (see source_palette.hpp); it is written with
// 6-bit levels.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "interchange/exchange_palette.hpp"

namespace interchange {

// Exactly 768 bytes.
bool is_raw_palette(const std::string& name, std::span<const std::uint8_t> bytes);
// The colours' levels as they stand, 768 bytes; entries the palette lacks are 0.
std::vector<std::uint8_t> write_raw(const ExchangePalette& palette);

}  // namespace interchange
