// The information line's picture, cell by cell.
#include "platform/host/info_line_image.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/host/glyph_cell.hpp"
#include "platform/host/notice_image.hpp"
#include "platform/host/picture_layout.hpp"
#include "platform/pc/types.hpp"
#include "platform/pc/vga.hpp"

namespace platform {

namespace {

Rgb register_colour(const std::array<std::uint8_t, 768>& registers, int index) {
    const auto at = static_cast<std::size_t>(index) * 3;
    return {level6_to_8(registers[at]), level6_to_8(registers[at + 1]),
            level6_to_8(registers[at + 2])};
}

// How many cells of the line to draw in `columns`: all of them when they fit, else up to the last
// gap of two blanks that fits (the line's groups, such as its key hints, are set apart so), or
// the last blank, so that a word is never cut in half; a swatch's cells are no gap.
int drawn_cells(const InfoLine& line, int columns) {
    std::string text;
    std::vector<bool> swatch;
    for (const InfoLine::Part& part : line.parts) {
        text += part.text;
        swatch.insert(swatch.end(), part.text.size(), part.swatch >= 0);
    }
    const auto length = static_cast<int>(text.size());
    if (length <= columns) return length;
    const auto blank = [&](int at) {
        return text[static_cast<std::size_t>(at)] == ' ' && !swatch[static_cast<std::size_t>(at)];
    };
    int last_blank = -1;
    for (int at = columns; at > 0; --at) {
        if (!blank(at)) continue;
        if (blank(at - 1)) {
            while (at > 0 && blank(at - 1)) --at;
            return at;
        }
        if (last_blank < 0) last_blank = at;
    }
    return last_blank > 0 ? last_blank : columns;
}

}  // namespace

Frame info_line_image(const InfoLine& line, int columns,
                      const std::array<std::uint8_t, 768>& registers, std::string_view notice) {
    static const std::array<std::uint8_t, 768> kTextColours = default_registers(0);
    Frame image;
    image.width = std::max(columns, 0) * kInfoGlyphWidth;
    image.height = kInfoGlyphHeight + 2 * kInfoMargin;
    image.rgb.assign(static_cast<std::size_t>(image.width) * image.height * 3, 0);
    int line_columns = columns;
    if (!notice.empty() && columns > 0) {
        const std::string text = notice_fitting(notice, columns);
        const int cells = static_cast<int>(text.size()) + kNoticeFrameCells;
        if (cells <= columns) {
            draw_notice(image, (columns - cells) * kInfoGlyphWidth, kInfoMargin, text);
            line_columns = std::max(0, columns - cells - 1);
        }
    }
    const int cells = drawn_cells(line, line_columns);
    int column = 0;
    for (const InfoLine::Part& part : line.parts) {
        const Rgb fg = register_colour(kTextColours, part.attribute & 0x0F);
        const Rgb bg = register_colour(kTextColours, (part.attribute >> 4) & 0x07);
        const Rgb swatch =
            part.swatch >= 0 && part.swatch < 256 ? register_colour(registers, part.swatch) : bg;
        for (const char c : part.text) {
            if (column >= cells) return image;
            if (part.swatch >= 0) {
                draw_glyph_cell(image, column * kInfoGlyphWidth, kInfoMargin, ' ', swatch, swatch);
            } else {
                draw_glyph_cell(image, column * kInfoGlyphWidth, kInfoMargin,
                                static_cast<std::uint8_t>(c), fg, bg);
            }
            ++column;
        }
    }
    return image;
}

}  // namespace platform
