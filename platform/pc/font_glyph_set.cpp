// The code page 437 glyphs of one cell height read from the console fonts of
// console-setup-linux: what the build turns into the program's built-in glyph tables.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/pc/cp437.hpp"
#include "platform/pc/font.hpp"
#include "platform/pc/font_psf.hpp"
#include "platform/pc/run_time_error.hpp"

namespace platform {

namespace {

// The main font of each height first; the others fill its gaps. The Uni2 fonts lack several of
// the PC's symbols and shades and show the double-line frame characters with single lines, which
// the FullCyrSlav fonts draw as they are.
const std::vector<std::string>& font_files(int height) {
    static const std::vector<std::string> eight{"Uni2-VGA8.psf.gz", "FullCyrSlav-VGA8.psf.gz"};
    static const std::vector<std::string> sixteen{"Uni2-VGA16.psf.gz", "FullCyrSlav-VGA16.psf.gz",
                                                  "FullGreek-VGA16.psf.gz",
                                                  "Ethiopian-Fixed16.psf.gz"};
    return height == 8 ? eight : sixteen;
}

// A hollow box in the middle of the cell, as terminals draw unknown characters.
std::array<std::uint8_t, 16> fallback_rows(int height) {
    std::array<std::uint8_t, 16> rows{};
    const int cell = height == 8 ? 8 : 16;
    const int top = cell == 8 ? 1 : 3;
    const int bottom = cell - 1 - top;
    for (int y = top; y <= bottom; ++y) {
        rows[static_cast<std::size_t>(y)] = (y == top || y == bottom) ? 0x7E : 0x42;
    }
    return rows;
}

}  // namespace

GlyphSet load_glyph_set(const std::filesystem::path& font_dir, int height) {
    require(height == 8 || height == 16);
    GlyphSet set;
    set.height = height;
    const std::array<std::uint8_t, 16> box = fallback_rows(height);
    set.rows.fill(box);
    set.rows[0] = {};  // code 0 shows as a blank
    set.found[0] = true;

    std::vector<PsfFont> fonts;
    for (const std::string& name : font_files(height)) {
        std::optional<PsfFont> font = read_psf1_file(font_dir / name);
        if (fonts.empty() && (!font || font->height != height)) {
            raise(ErrorCode::DeviceIoError, "console fonts of console-setup-linux not found");
        }
        if (font && font->height == height) fonts.push_back(std::move(*font));
    }
    // A glyph drawn for the character in any font beats a stand-in from an earlier one.
    const auto fill = [&set](const PsfFont& font, const std::unordered_map<char32_t, int>& map) {
        for (std::size_t code = 1; code < 256; ++code) {
            if (set.found[code]) continue;
            const auto it = map.find(cp437_to_unicode(static_cast<std::uint8_t>(code)));
            if (it == map.end()) continue;
            const std::span<const std::uint8_t> bitmap = font.glyph(it->second);
            set.rows[code] = {};
            std::copy(bitmap.begin(), bitmap.end(), set.rows[code].begin());
            set.found[code] = true;
        }
    };
    for (const PsfFont& font : fonts) fill(font, font.drawn_for);
    for (const PsfFont& font : fonts) fill(font, font.glyph_of);
    return set;
}

Glyph8 fallback_glyph8() {
    Glyph8 glyph;
    const std::array<std::uint8_t, 16> rows = fallback_rows(8);
    std::copy_n(rows.begin(), glyph.rows.size(), glyph.rows.begin());
    return glyph;
}

Glyph16 fallback_glyph16() {
    Glyph16 glyph;
    glyph.rows = fallback_rows(16);
    return glyph;
}

}  // namespace platform
