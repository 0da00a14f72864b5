// The information line drawn into RGB pixels, as the text mode draws a row: the program's 8 x 16
// glyphs in the text mode's colours, a swatch in its colour register's colour, and a notice at its
// end while one is up.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/pc/frame.hpp"
#include "platform/pc/info_line.hpp"

namespace platform {

// `columns` cells of 8 x 16 between margins of kInfoMargin rows of black above and below. A line
// longer than that ends at its last gap of two blanks that fits (else its last blank), so the
// groups it shows are whole. `registers` are the 6-bit levels swatches take their colours from.
// A `notice` (code page 437) takes the end of the line, after a blank, and the line what is left.
Frame info_line_image(const InfoLine& line, int columns,
                      const std::array<std::uint8_t, 768>& registers, std::string_view notice = {});

}  // namespace platform
