// One character cell of the program's 8 x 16 glyphs drawn into RGB pixels, for the pictures the
// window draws beside the emulated screen (notices, the information line).
#pragma once

#include <array>
#include <cstdint>

#include "platform/pc/frame.hpp"

namespace platform {

using Rgb = std::array<std::uint8_t, 3>;

inline constexpr int kGlyphCellWidth = 8;
inline constexpr int kGlyphCellHeight = 16;

// The glyph of `code` with its top left corner at pixel (x, y): set bits in `fg`, the rest in
// `bg`. The cell must lie inside the picture.
void draw_glyph_cell(Frame& image, int x, int y, std::uint8_t code, const Rgb& fg, const Rgb& bg);

}  // namespace platform
