// Code page 437 glyphs from the console fonts of console-setup-linux (PSF1, gzip-compressed):
// 8 x 8 cells from Uni2-VGA8, 8 x 16 cells from Uni2-VGA16, other fonts of the package filling
// their gaps. The build reads the fonts; the program has the glyphs built in.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

namespace platform {

// One row per byte, bit 7 the leftmost pixel. A code no font has yields a small box.
struct Glyph8 {
    std::array<std::uint8_t, 8> rows{};
};
struct Glyph16 {
    std::array<std::uint8_t, 16> rows{};
};

// The glyphs the program draws: those of the fonts in console_font_dir as the build found them
// (load_glyph_set), built into the program.
const Glyph8& glyph8(std::uint8_t cp437);
const Glyph16& glyph16(std::uint8_t cp437);
extern const std::array<Glyph8, 256> kBuiltInGlyphs8;
extern const std::array<Glyph16, 256> kBuiltInGlyphs16;

// Where console-setup-linux installs its fonts.
inline constexpr const char* console_font_dir = "/usr/share/consolefonts";

// The 256 glyphs of one cell height (8 or 16) read from the fonts in a directory, and which codes
// a font had; the others hold the fallback box. Rows beyond `height` are 0.
struct GlyphSet {
    int height = 0;
    std::array<std::array<std::uint8_t, 16>, 256> rows{};
    std::array<bool, 256> found{};
};
// Raises "Device I/O error" when the main font of that height is missing or broken.
GlyphSet load_glyph_set(const std::filesystem::path& font_dir, int height);

// The small box drawn for a code no font has.
Glyph8 fallback_glyph8();
Glyph16 fallback_glyph16();

}  // namespace platform
