// The information line's picture: 8 x 16 cells between margins, each part in its text-mode
// colours, a swatch in its colour register's colour as it is now, text past the last column cut.
#include "platform/host/info_line_image.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>

#include "platform/host/notice_image.hpp"

namespace {

using Rgb = std::array<std::uint8_t, 3>;

Rgb pixel(const platform::Frame& image, int x, int y) {
    const auto at = 3 * (static_cast<std::size_t>(y) * image.width + x);
    return {image.rgb[at], image.rgb[at + 1], image.rgb[at + 2]};
}

std::set<Rgb> cell_colours(const platform::Frame& image, int column) {
    std::set<Rgb> colours;
    for (int y = 2; y < 18; ++y)
        for (int x = 8 * column; x < 8 * column + 8; ++x) colours.insert(pixel(image, x, y));
    return colours;
}

const Rgb kBlack{0, 0, 0};
const Rgb kYellow{255, 255, 85};
const Rgb kBlue{0, 0, 170};

TEST(InfoLineImage, PartsInTheirColoursSwatchesInTheirRegistersColour) {
    std::array<std::uint8_t, 768> registers{};
    registers[3 * 7 + 0] = 60;  // register 7: #F3A2FF (60, 40, 63)
    registers[3 * 7 + 1] = 40;
    registers[3 * 7 + 2] = 63;
    platform::InfoLine line;
    line.add_swatch(7, 2).add("AB", 0x1E).add("   long text past the end");
    const platform::Frame image = platform::info_line_image(line, 6, registers);
    EXPECT_EQ(image.width, 48);
    EXPECT_EQ(image.height, 20);
    EXPECT_EQ(cell_colours(image, 0), (std::set<Rgb>{Rgb{243, 162, 255}}));
    EXPECT_EQ(cell_colours(image, 1), (std::set<Rgb>{Rgb{243, 162, 255}}));
    EXPECT_EQ(cell_colours(image, 2), (std::set<Rgb>{kYellow, kBlue}));  // "A", yellow on blue
    EXPECT_EQ(cell_colours(image, 4), std::set<Rgb>{kBlack});            // a blank
    // The margins stay black, and nothing of the cut text shows past column 6.
    for (int x = 0; x < image.width; ++x) {
        EXPECT_EQ(pixel(image, x, 0), kBlack);
        EXPECT_EQ(pixel(image, x, 19), kBlack);
    }
    EXPECT_EQ(line.text(), "  AB   long text past the end");
}

// The last column whose cell shows anything but black, -1 for none.
int last_inked_column(const platform::Frame& image) {
    int last = -1;
    for (int column = 0; column < image.width / 8; ++column)
        if (cell_colours(image, column) != std::set<Rgb>{kBlack}) last = column;
    return last;
}

// A line that does not fit ends where a group does, never in a word.
TEST(InfoLineImage, ALineTooLongEndsAtItsLastWholeGroup) {
    struct Case {
        const char* text;
        int columns;
        int last_inked;
    };
    const Case cases[] = {
        {"entry 5  F1 help", 16, 15},               // it fits
        {"entry 5  F1 help  Ctrl+Z undo", 22, 15},  // "Ctrl+Z" would be cut: up to "help"
        {"entry 5  F1 help  Ctrl+Z undo", 18, 15},  // the gap itself is the end
        {"one two three", 10, 6},                   // no gap of two: up to the last whole word
        {"unbroken_text_of_one_word", 8, 7},        // no blank at all: cut at the edge
    };
    const std::array<std::uint8_t, 768> registers{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::InfoLine line;
        line.add(c.text);
        EXPECT_EQ(last_inked_column(platform::info_line_image(line, c.columns, registers)),
                  c.last_inked);
    }
    // A swatch's blank cells are no gap to end at.
    std::array<std::uint8_t, 768> white{};
    white.fill(63);
    platform::InfoLine line;
    line.add("ab").add_swatch(1, 3).add("cd efgh");
    EXPECT_EQ(last_inked_column(platform::info_line_image(line, 9, white)), 6);
}

// A notice takes the end of the line with a blank before it; the line keeps what fits before,
// ending at a whole group, and has it all back without a notice.
TEST(InfoLineImage, ANoticeTakesTheEndOfTheLine) {
    const std::array<std::uint8_t, 768> registers{};
    platform::InfoLine line;
    line.add("entry 5  F1 help  Ctrl+Z undo");
    const platform::Frame image = platform::info_line_image(line, 40, registers, "Saved C:\\A.PRC");
    // The notice's 18 cells at 22..39, the line in the 21 before the blank: up to "help".
    const platform::Frame notice = platform::notice_image("Saved C:\\A.PRC", 18);
    for (int y = 0; y < notice.height; ++y) {
        for (int x = 0; x < notice.width; ++x) {
            ASSERT_EQ(pixel(image, 22 * 8 + x, 2 + y), pixel(notice, x, y)) << x << "," << y;
        }
    }
    for (int column = 16; column < 22; ++column) {
        EXPECT_EQ(cell_colours(image, column), std::set<Rgb>{kBlack}) << column;
    }
    EXPECT_NE(cell_colours(image, 15), std::set<Rgb>{kBlack});
    EXPECT_EQ(last_inked_column(platform::info_line_image(line, 40, registers)), 28);
    // Too narrow for a notice of any length: the line as it is.
    EXPECT_EQ(platform::info_line_image(line, 7, registers, "Saved").rgb,
              platform::info_line_image(line, 7, registers).rgb);
}

}  // namespace
