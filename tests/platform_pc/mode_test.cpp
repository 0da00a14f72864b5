// Display modes: what each mode is, what a mode change resets, and the ranges of the text services.
#include <gtest/gtest.h>

#include "expect_error.hpp"
#include "platform/pc/frame.hpp"
#include "platform/pc/vga.hpp"

using platform::Vga;

namespace {

// What each mode is, as a PC programmer knows it: the picture, the text grid and its cells (8
// pixels wide), the bytes of display memory (text: a character and an attribute a cell), and the
// text colour it starts with.
struct ModeFacts {
    int code;
    int width, height;
    int columns, rows, cell_height;
    std::size_t memory_bytes;
    int default_foreground;
};

const ModeFacts kModes[] = {
    {0, 640, 400, 80, 25, 16, 4000, 7},         // text, 80 x 25 cells of 8 x 16
    {13, 320, 200, 40, 25, 8, 64000, 15},       // 256 colours
    {12, 640, 480, 80, 30, 16, 640 * 480, 15},  // 16 colours
    {11, 640, 480, 80, 30, 16, 640 * 480, 1},   // 2 colours
    {1, 320, 200, 40, 25, 8, 320 * 200, 3},     // 4 colours
};

TEST(Modes, EachHasItsPictureTextGridAndCells) {
    for (const ModeFacts& m : kModes) {
        SCOPED_TRACE(m.code);
        Vga vga;
        vga.set_screen_mode(m.code);
        const platform::Frame frame = platform::render_frame(vga);
        EXPECT_EQ(frame.width, m.width);
        EXPECT_EQ(frame.height, m.height);
        EXPECT_EQ(vga.memory().size(), m.memory_bytes);
        vga.move_text_cursor(m.rows, m.columns);
        EXPECT_TRUE(illegal_call([&] { vga.move_text_cursor(m.rows + 1, 1); }));
        EXPECT_TRUE(illegal_call([&] { vga.move_text_cursor(1, m.columns + 1); }));
        // A full block in the second cell of the second row.
        vga.move_text_cursor(2, 2);
        vga.write_text("\xDB", false);
        if (m.code == 0) {
            EXPECT_EQ(vga.memory()[2 * (m.columns + 1)], 0xDB);
            continue;
        }
        const auto at = [&](int x, int y) {
            return vga.memory()[static_cast<std::size_t>(y) * m.width + x];
        };
        EXPECT_NE(at(8, m.cell_height), 0);
        EXPECT_NE(at(15, 2 * m.cell_height - 1), 0);
        EXPECT_EQ(at(15, 2 * m.cell_height), 0);
        EXPECT_EQ(at(16, m.cell_height), 0);
        EXPECT_EQ(at(7, m.cell_height), 0);
    }
}

TEST(Modes, AChangeResetsColoursCursorTextColourAndScreen) {
    for (const ModeFacts& m : kModes) {
        SCOPED_TRACE(m.code);
        Vga vga;
        vga.set_screen_mode(m.code == 13 ? 12 : 13);  // make the next call a real change
        vga.set_colour_register(0, 1, 2, 3);
        vga.move_text_cursor(5, 7);
        vga.set_text_colour(1, 1);
        vga.set_screen_mode(m.code);
        EXPECT_EQ(vga.registers(), platform::default_registers(m.code));
        EXPECT_EQ(vga.cursor_row(), 1);
        EXPECT_EQ(vga.cursor_column(), 1);
        EXPECT_EQ(vga.foreground(), m.default_foreground);
        EXPECT_EQ(vga.background(), 0);
        if (m.code != 0) {
            for (std::uint8_t b : vga.memory()) ASSERT_EQ(b, 0);
        } else {
            EXPECT_EQ(vga.memory()[0], 32);
            EXPECT_EQ(vga.memory()[1], 0x07);
            EXPECT_EQ(vga.memory()[3999], 0x07);
        }
    }
}

TEST(Modes, StartsInTextModeWithBlankScreen) {
    Vga vga;
    EXPECT_EQ(vga.mode(), 0);
    EXPECT_EQ(vga.memory().size(), 4000u);
    EXPECT_EQ(vga.memory()[0], 32);
    EXPECT_EQ(vga.memory()[1], 0x07);
    EXPECT_EQ(vga.registers(), platform::default_registers(0));
}

TEST(Modes, SettingTheCurrentModeChangesNothing) {
    Vga vga;
    vga.set_screen_mode(13);
    vga.fill_box(0, 0, 9, 9, 4);
    vga.set_colour_register(4, 10, 20, 30);
    vga.move_text_cursor(3, 4);
    vga.set_text_colour(9);
    const auto generation = vga.generation();
    vga.set_screen_mode(13);
    EXPECT_EQ(vga.memory()[0], 4);
    EXPECT_EQ(vga.registers()[12], 10);
    EXPECT_EQ(vga.cursor_row(), 3);
    EXPECT_EQ(vga.cursor_column(), 4);
    EXPECT_EQ(vga.foreground(), 9);
    EXPECT_EQ(vga.generation(), generation);
}

TEST(Modes, UnknownCodesAreRefused) {
    for (int code : {-1, 2, 3, 7, 9, 10, 14, 256}) {
        SCOPED_TRACE(code);
        Vga vga;
        EXPECT_TRUE(illegal_call([&] { vga.set_screen_mode(code); }));
        EXPECT_EQ(vga.mode(), 0);
        EXPECT_TRUE(illegal_call([&] { platform::mode_info(code); }));
    }
}

struct ColourRange {
    int mode;
    int max_foreground;
    int max_background;
};

TEST(TextColour, RangesPerMode) {
    const ColourRange ranges[] = {{0, 31, 15}, {13, 255, 255}, {12, 15, 15}, {11, 1, 1}, {1, 3, 3}};
    for (const ColourRange& r : ranges) {
        SCOPED_TRACE(r.mode);
        Vga vga;
        vga.set_screen_mode(r.mode);
        vga.set_text_colour(r.max_foreground, r.max_background);
        EXPECT_EQ(vga.foreground(), r.max_foreground);
        EXPECT_EQ(vga.background(), r.max_background);
        vga.set_text_colour(0);
        EXPECT_EQ(vga.background(), r.max_background) << "background left out keeps its value";
        EXPECT_TRUE(illegal_call([&] { vga.set_text_colour(r.max_foreground + 1); }));
        EXPECT_TRUE(illegal_call([&] { vga.set_text_colour(-1); }));
        EXPECT_TRUE(illegal_call([&] { vga.set_text_colour(0, r.max_background + 1); }));
        EXPECT_TRUE(illegal_call([&] { vga.set_text_colour(0, -1); }));
    }
}

TEST(TextCursor, KeepsWhatAMoveLeavesOutAndStaysWhereARefusedMoveFindsIt) {
    for (const ModeFacts& m : kModes) {
        SCOPED_TRACE(m.code);
        Vga vga;
        vga.set_screen_mode(m.code);
        vga.move_text_cursor(m.rows, m.columns);
        vga.move_text_cursor(2, std::nullopt);
        EXPECT_EQ(vga.cursor_row(), 2);
        EXPECT_EQ(vga.cursor_column(), m.columns);
        vga.move_text_cursor(std::nullopt, 3);
        EXPECT_EQ(vga.cursor_row(), 2);
        EXPECT_EQ(vga.cursor_column(), 3);
        EXPECT_TRUE(illegal_call([&] { vga.move_text_cursor(0, 1); }));
        EXPECT_TRUE(illegal_call([&] { vga.move_text_cursor(m.rows + 1, 1); }));
        EXPECT_TRUE(illegal_call([&] { vga.move_text_cursor(1, 0); }));
        EXPECT_TRUE(illegal_call([&] { vga.move_text_cursor(1, m.columns + 1); }));
        EXPECT_EQ(vga.cursor_row(), 2);
        EXPECT_EQ(vga.cursor_column(), 3);
    }
}

}  // namespace
