// Palette pictures, as palette sites give a palette to download: a PNG of one pixel per colour,
// one pixel high and at most 256 wide, its pixels colours (RGB or grey, alpha dropped) rather
// than colour indices. Read as a palette source, the colours from left to right.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "interchange/exchange_palette.hpp"

namespace interchange {

// A readable PNG without a palette of its own, 1 pixel high and 1 to 256 wide.
bool is_palette_picture(const std::string& name, std::span<const std::uint8_t> bytes);
// The colours of its pixels, left to right. Raises PngError for a picture cut short.
ExchangePalette read_palette_picture(std::span<const std::uint8_t> bytes);

}  // namespace interchange
