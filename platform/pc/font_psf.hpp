// PSF1 console fonts (the gzip-compressed files of console-setup-linux): glyph bitmaps and the
// Unicode table that says which characters each glyph shows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace platform {

struct PsfFont {
    int height = 0;                     // rows per glyph; glyphs are 8 pixels wide
    int glyph_count = 0;                // 256 or 512
    std::vector<std::uint8_t> bitmaps;  // glyph_count * height bytes, bit 7 leftmost
    // Unicode code point -> glyph index. A glyph's table lists the character it was drawn for
    // first and then characters it can stand in for (a single line for a double one, say);
    // `drawn_for` holds only the first, `glyph_of` every listed character (first glyph wins).
    std::unordered_map<char32_t, int> drawn_for;
    std::unordered_map<char32_t, int> glyph_of;

    std::span<const std::uint8_t> glyph(int index) const;
};

// Parses the bytes of a PSF1 font; raises "Device I/O error" when they are not one.
PsfFont parse_psf1(std::span<const std::uint8_t> bytes);

// Reads a gzip-compressed (or plain) PSF1 file; nothing when the file cannot be opened.
std::optional<PsfFont> read_psf1_file(const std::filesystem::path& path);

}  // namespace platform
