// Text output: text-mode cells, glyph cells in the graphics modes, the pending wrap at the end of a
// row, line ends and scrolling, clear_screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/pc/font.hpp"
#include "platform/pc/vga.hpp"

using platform::Vga;

namespace {

// Checks text output by writing through the text cursor and then reading the screen memory
// directly. In text mode a cell is a character byte followed by an attribute byte; in the graphics
// modes the memory holds one byte per pixel, whatever the mode's colour count. Two small readers
// hide these layouts from the tests. Cursor rows and columns count from 1, pixels from 0, so the
// tests convert between the two. A cursor column one past the last means that the row is full and
// the wrap still pending.
int pixel(const Vga& vga, int x, int y) {
    return vga.memory()[static_cast<std::size_t>(y * vga.info().width_px + x)];
}

// Character and attribute of a text-mode cell, 1-based.
std::pair<int, int> cell(const Vga& vga, int row, int column) {
    // Row 3, column 13 is cell 2 * 80 + 12 = 172, so its character is at byte 344 and its
    // attribute at 345.
    const auto at = static_cast<std::size_t>(((row - 1) * 80 + column - 1) * 2);
    return {vga.memory()[at], vga.memory()[at + 1]};
}

TEST(TextMode, CharactersAndAttributesInMemory) {
    Vga vga;
    vga.set_text_colour(14, 1);
    vga.move_text_cursor(3, 10);
    vga.write_text("Hi\xC9", false);
    // The attribute is the background in the high four bits and the foreground in the low four: 1
    // and 14 make 0x1E.
    EXPECT_EQ(cell(vga, 3, 10), std::make_pair(int{'H'}, 0x1E));
    EXPECT_EQ(cell(vga, 3, 11), std::make_pair(int{'i'}, 0x1E));
    EXPECT_EQ(cell(vga, 3, 12), std::make_pair(0xC9, 0x1E));
    // The cell after the text must still have the blank and the attribute 0x07 it started with.
    EXPECT_EQ(cell(vga, 3, 13), std::make_pair(32, 0x07));
    EXPECT_EQ(vga.cursor_column(), 13);
    // Foreground 18 becomes colour 2 plus the blink bit 0x80; background 12 loses its top bit and
    // becomes 4, which is 0x40 in the attribute.
    vga.set_text_colour(16 + 2, 12);  // blink bit from 16..31; background keeps 3 bits
    vga.write_text("x", false);
    EXPECT_EQ(cell(vga, 3, 13), std::make_pair(int{'x'}, 0x80 | 0x40 | 0x02));
}

TEST(TextMode, LineEndOnTheLastRowScrollsWithTheCurrentAttribute) {
    Vga vga;
    vga.move_text_cursor(1, 1);
    vga.write_text("top", true);
    vga.move_text_cursor(25, 1);
    vga.write_text("bottom", false);
    vga.set_text_colour(7, 4);
    // Empty text with a line end isolates the scroll: no character is written, so what changes
    // comes from the line end alone.
    vga.write_text("", true);
    EXPECT_EQ(vga.cursor_row(), 25);
    EXPECT_EQ(vga.cursor_column(), 1);
    EXPECT_EQ(cell(vga, 1, 1).first, ' ');  // "top" scrolled off
    EXPECT_EQ(cell(vga, 24, 1).first, 'b');
    // The new bottom row takes the attribute in force at the scroll, 4 * 16 + 7 = 0x47, and not
    // the one "bottom" was written with. Checking columns 1 and 80 shows that the whole width is
    // filled.
    EXPECT_EQ(cell(vga, 25, 1), std::make_pair(32, 0x47));
    EXPECT_EQ(cell(vga, 25, 80), std::make_pair(32, 0x47));
}

TEST(TextMode, ClearScreenUsesTheCurrentAttribute) {
    Vga vga;
    vga.write_text("abc", false);
    vga.set_text_colour(15, 1);
    vga.clear_screen();
    EXPECT_EQ(vga.cursor_row(), 1);
    EXPECT_EQ(vga.cursor_column(), 1);
    for (int row : {1, 25}) {
        for (int column : {1, 80}) EXPECT_EQ(cell(vga, row, column), std::make_pair(32, 0x1F));
    }
}

struct WrapCase {
    int mode;
    int row;
    std::size_t length;
    bool line_end;
    int expected_row;
    int expected_column;
    bool scrolled;
};

TEST(WriteText, PendingWrapAndScrolling) {
    // A wrap happens only when another character arrives. In mode 13, with 40 columns, 45
    // characters from row 10 leave 5 on row 11 and the cursor at column 6. Each case starts below
    // row 1, since the text would otherwise overwrite the mark that reveals a scroll.
    const WrapCase cases[] = {
        {13, 25, 40, false, 25, 41, false},  // the last cell of the screen: no scroll yet
        {13, 25, 41, false, 25, 2, true},    // the next character wraps and scrolls
        {13, 25, 40, true, 25, 1, true},     // a line end after the full row scrolls once
        {13, 24, 40, true, 25, 1, false},    // ... but not on the row above the last
        {13, 25, 3, true, 25, 1, true},     {13, 10, 45, false, 11, 6, false},
        {0, 25, 80, false, 25, 81, false},  {0, 25, 81, false, 25, 2, true},
        {12, 30, 80, false, 30, 81, false}, {12, 30, 1, true, 30, 1, true},
        {1, 25, 40, false, 25, 41, false},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " row " << c.row << " length "
                                        << c.length << " line end " << c.line_end);
        Vga vga;
        vga.set_screen_mode(c.mode);
        vga.move_text_cursor(1, 1);
        vga.write_text("#", false);  // a mark on the first row shows whether the screen scrolled
        // Copied after the mark is written and before the long text, so a difference in the first
        // row can only come from the text or its scroll.
        const auto before = std::vector<std::uint8_t>(vga.memory().begin(), vga.memory().end());
        vga.move_text_cursor(c.row, 1);
        vga.write_text(std::string(c.length, 'W'), c.line_end);
        EXPECT_EQ(vga.cursor_row(), c.expected_row);
        EXPECT_EQ(vga.cursor_column(), c.expected_column);
        const auto first_row_bytes =
            static_cast<std::ptrdiff_t>(vga.info().width_px * vga.info().cell_height);
        // Text mode looks at the mark's character byte alone. In graphics the whole first text row
        // is compared, in mode 13 320 * 8 = 2560 bytes; a scroll replaces it with the empty second
        // row.
        const bool mark_kept =
            c.mode == 0 ? vga.memory()[0] == '#'
                        : std::equal(vga.memory().begin(), vga.memory().begin() + first_row_bytes,
                                     before.begin());
        EXPECT_EQ(!mark_kept, c.scrolled);
    }
}

TEST(WriteText, GraphicsCellIsPaintedInForegroundAndBackground) {
    Vga vga;
    vga.set_screen_mode(13);
    // Colour 99 differs from both text colours, so a pixel painted outside the cell, or one left
    // unpainted inside it, is noticed.
    vga.fill_box(0, 0, 319, 199, 99);
    vga.set_text_colour(200, 17);
    vga.move_text_cursor(2, 3);
    vga.write_text("A", false);
    const platform::Glyph8& glyph = platform::glyph8('A');
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Bit 7 of a glyph row is its leftmost pixel. Row 2, column 3 puts the cell at x 16 to
            // 23 and y 8 to 15.
            const bool on = glyph.rows[static_cast<std::size_t>(y)] & (0x80 >> x);
            ASSERT_EQ(pixel(vga, 16 + x, 8 + y), on ? 200 : 17) << x << "," << y;
        }
    }
    // One pixel just outside each of the four sides must keep the fill colour.
    EXPECT_EQ(pixel(vga, 15, 8), 99);
    EXPECT_EQ(pixel(vga, 24, 8), 99);
    EXPECT_EQ(pixel(vga, 16, 7), 99);
    EXPECT_EQ(pixel(vga, 16, 16), 99);
}

TEST(WriteText, SixteenHighCellsIn640x480Modes) {
    Vga vga;
    vga.set_screen_mode(12);
    // The last cell of the screen: its top is (30 - 1) * 16 = 464 and its left edge 79 * 8 = 632.
    vga.move_text_cursor(30, 80);
    vga.write_text("\xDB", false);  // full block
    for (int y = 464; y < 480; ++y) EXPECT_EQ(pixel(vga, 636, y), 15) << y;
    EXPECT_EQ(pixel(vga, 636, 463), 0);
}

TEST(WriteText, GraphicsScrollMovesPixelRowsByACellAndClearsWithColourZero) {
    Vga vga;
    vga.set_screen_mode(13);
    vga.fill_box(0, 8, 319, 15, 5);     // text row 2
    vga.fill_box(0, 192, 319, 199, 6);  // text row 25
    // Background 3 is set so that the cleared row can prove it is not used: unlike the text-mode
    // scroll, this one fills with 0.
    vga.set_text_colour(15, 3);
    vga.move_text_cursor(25, 1);
    vga.write_text("", true);
    EXPECT_EQ(pixel(vga, 100, 0), 5);
    EXPECT_EQ(pixel(vga, 100, 7), 5);
    EXPECT_EQ(pixel(vga, 100, 8), 0);
    EXPECT_EQ(pixel(vga, 100, 184), 6);
    EXPECT_EQ(pixel(vga, 100, 191), 6);
    EXPECT_EQ(pixel(vga, 100, 192), 0);
    EXPECT_EQ(pixel(vga, 319, 199), 0);
}

TEST(ClearScreen, GraphicsFillWithTheBackgroundColour) {
    Vga vga;
    vga.set_screen_mode(13);
    vga.write_text("abc", true);
    vga.set_text_colour(15, 9);
    vga.clear_screen();
    // ASSERT stops at the first wrong byte instead of reporting thousands of them.
    for (std::uint8_t b : vga.memory()) ASSERT_EQ(b, 9);
    EXPECT_EQ(vga.cursor_row(), 1);
    EXPECT_EQ(vga.cursor_column(), 1);
}

TEST(WriteText, EveryByteIsAGlyphIncludingControlCodes) {
    Vga vga;
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    // Carriage return and line feed each fill a cell, so the cursor stays on row 1 and reaches
    // column 5.
    vga.write_text(std::string("\r\n\x00\x1B", 4), false);
    EXPECT_EQ(vga.cursor_row(), 1);
    EXPECT_EQ(vga.cursor_column(), 5);
    EXPECT_EQ(cell(vga, 1, 1).first, 13);
    EXPECT_EQ(cell(vga, 1, 2).first, 10);
    EXPECT_EQ(cell(vga, 1, 3).first, 0);
    EXPECT_EQ(cell(vga, 1, 4).first, 27);
}

}  // namespace
