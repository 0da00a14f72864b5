// The information line drawn into RGB pixels, as the text mode draws a row: the program's 8 x 16
// glyphs in the text mode's colours, a swatch in its colour register's colour.
#pragma once

#include <array>
#include <cstdint>

#include "platform/pc/frame.hpp"
#include "platform/pc/info_line.hpp"

namespace platform {

// `columns` cells of 8 x 16 between margins of kInfoMargin rows of black above and below. A line
// longer than that ends at its last gap of two blanks that fits (else its last blank), so the
// groups it shows are whole. `registers` are the 6-bit levels swatches take their colours from.
Frame info_line_image(const InfoLine& line, int columns,
                      const std::array<std::uint8_t, 768>& registers);

}  // namespace platform
