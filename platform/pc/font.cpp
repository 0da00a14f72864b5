// Code page 437 glyph tables of 8 x 8 and 8 x 16 cells, built into the program: the build makes
// them from the console fonts (glyph_tables.cpp), so no font file is read when the program runs.
#include "platform/pc/font.hpp"

namespace platform {

const Glyph8& glyph8(std::uint8_t cp437) {
    return kBuiltInGlyphs8[cp437];
}

const Glyph16& glyph16(std::uint8_t cp437) {
    return kBuiltInGlyphs16[cp437];
}

}  // namespace platform
