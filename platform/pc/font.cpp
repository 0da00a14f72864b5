// Code page 437 glyph tables of 8 x 8 and 8 x 16 cells, built once from the console fonts.
#include "platform/pc/font.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/pc/cp437.hpp"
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

template <typename Glyph>
std::array<Glyph, 256> glyph_table(int height) {
    const GlyphSet set = load_glyph_set(console_font_dir, height);
    std::array<Glyph, 256> table{};
    for (std::size_t c = 0; c < 256; ++c) {
        std::copy_n(set.rows[c].begin(), table[c].rows.size(), table[c].rows.begin());
    }
    return table;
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

const Glyph8& glyph8(std::uint8_t cp437) {
    static const std::array<Glyph8, 256> table = glyph_table<Glyph8>(8);
    return table[cp437];
}

const Glyph16& glyph16(std::uint8_t cp437) {
    static const std::array<Glyph16, 256> table = glyph_table<Glyph16>(16);
    return table[cp437];
}

}  // namespace platform
