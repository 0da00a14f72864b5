// Code page 437 glyphs from the console fonts of console-setup-linux (PSF1, gzip-compressed):
// 8 x 8 cells from Uni2-VGA8, 8 x 16 cells from Uni2-VGA16 with other 16-high fonts filling its gaps.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

// One row per byte, bit 7 the leftmost pixel. A code no font has yields a small box.
struct Glyph8 {
    std::array<std::uint8_t, 8> rows{};
};
struct Glyph16 {
    std::array<std::uint8_t, 16> rows{};
};

const Glyph8& glyph8(std::uint8_t cp437);
const Glyph16& glyph16(std::uint8_t cp437);

// Unicode code point of a code page 437 byte (1..31 and 127 as the PC's graphic symbols).
char32_t cp437_to_unicode(std::uint8_t code);

}  // namespace platform
