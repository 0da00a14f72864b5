// Display modes: the mode table, what a mode change resets, and the ranges of the text services.
#include <gtest/gtest.h>

#include "expect_error.hpp"
#include "platform/pc/vga.hpp"

using platform::ModeInfo;
using platform::Vga;

namespace {

struct ModeCase {
    int code;
    ModeInfo info;
    std::size_t memory_bytes;
    int default_foreground;
};

const ModeCase kModeCases[] = {
    {0, {0, 640, 400, 25, 80, 16, 16, false}, 4000, 7},
    {13, {13, 320, 200, 25, 40, 8, 256, true}, 64000, 15},
    {12, {12, 640, 480, 30, 80, 16, 16, true}, 640 * 480, 15},
    {11, {11, 640, 480, 30, 80, 16, 2, true}, 640 * 480, 1},
    {1, {1, 320, 200, 25, 40, 8, 4, true}, 320 * 200, 3},
};

TEST(Modes, TableAndStateAfterChange) {
    for (const ModeCase& c : kModeCases) {
        SCOPED_TRACE(c.code);
        Vga vga;
        vga.set_screen_mode(c.code == 13 ? 12 : 13);  // make the next call a real change
        vga.set_colour_register(0, 1, 2, 3);
        vga.move_text_cursor(5, 7);
        vga.set_text_colour(1, 1);
        vga.set_screen_mode(c.code);
        const ModeInfo& m = vga.info();
        EXPECT_EQ(m.code, c.info.code);
        EXPECT_EQ(m.width_px, c.info.width_px);
        EXPECT_EQ(m.height_px, c.info.height_px);
        EXPECT_EQ(m.text_rows, c.info.text_rows);
        EXPECT_EQ(m.text_columns, c.info.text_columns);
        EXPECT_EQ(m.cell_height, c.info.cell_height);
        EXPECT_EQ(m.colours, c.info.colours);
        EXPECT_EQ(m.graphics, c.info.graphics);
        EXPECT_EQ(vga.memory().size(), c.memory_bytes);
        EXPECT_EQ(vga.registers(), platform::default_registers(c.code));
        EXPECT_EQ(vga.cursor_row(), 1);
        EXPECT_EQ(vga.cursor_column(), 1);
        EXPECT_EQ(vga.foreground(), c.default_foreground);
        EXPECT_EQ(vga.background(), 0);
        if (m.graphics) {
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

TEST(TextCursor, MovesWithinTheGridAndKeepsLeftOutParts) {
    const int modes[] = {0, 13, 12, 11, 1};
    for (int mode : modes) {
        SCOPED_TRACE(mode);
        Vga vga;
        vga.set_screen_mode(mode);
        const int rows = vga.info().text_rows;
        const int columns = vga.info().text_columns;
        vga.move_text_cursor(rows, columns);
        EXPECT_EQ(vga.cursor_row(), rows);
        EXPECT_EQ(vga.cursor_column(), columns);
        vga.move_text_cursor(2, std::nullopt);
        EXPECT_EQ(vga.cursor_row(), 2);
        EXPECT_EQ(vga.cursor_column(), columns);
        vga.move_text_cursor(std::nullopt, 3);
        EXPECT_EQ(vga.cursor_row(), 2);
        EXPECT_EQ(vga.cursor_column(), 3);
        EXPECT_TRUE(illegal_call([&] { vga.move_text_cursor(0, 1); }));
        EXPECT_TRUE(illegal_call([&] { vga.move_text_cursor(rows + 1, 1); }));
        EXPECT_TRUE(illegal_call([&] { vga.move_text_cursor(1, 0); }));
        EXPECT_TRUE(illegal_call([&] { vga.move_text_cursor(1, columns + 1); }));
        EXPECT_EQ(vga.cursor_row(), 2);
        EXPECT_EQ(vga.cursor_column(), 3);
    }
}

}  // namespace
