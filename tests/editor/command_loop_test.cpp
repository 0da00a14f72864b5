// The key table of the editing loop: cursor moves, level keys, F2, F5, F7, F8 and keys without a
// command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/machine.hpp"
#include "state/program_state.hpp"
#include "tests/editor/editor_fixture.hpp"

namespace editor_test {
namespace {

using Levels = std::vector<std::uint8_t>;

// An entry takes three bytes in a row, so entry 17 is bytes 51 to 53. The index is not checked: it
// must be 0 to 255, with all 768 bytes present.
Levels registers_of(const std::vector<std::uint8_t>& registers, int index) {
    const auto at = static_cast<std::size_t>(3 * index);
    return {registers[at], registers[at + 1], registers[at + 2]};
}

Levels live_registers_of(int index) {
    const auto& r = platform::machine().vga.registers();
    return registers_of(std::vector<std::uint8_t>(r.begin(), r.end()), index);
}

// Cells are 7 pixels apart but outlines are 8 by 8, so neighbours share an edge: column 0 spans x
// 2 to 9, column 1 spans x 9 to 16. The inside of the cell is not looked at.
bool outline_in(int column, int row, int colour) {
    const int x1 = 7 * column + 2, y1 = 7 * row + 2;
    for (int i = 0; i < 8; ++i) {
        if (pixel(x1 + i, y1) != colour || pixel(x1 + i, y1 + 7) != colour) return false;
        if (pixel(x1, y1 + i) != colour || pixel(x1 + 7, y1 + i) != colour) return false;
    }
    return true;
}

std::string repeat(const std::string& key, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) keys += key + " ";
    return keys;
}

TEST(CursorMoves, WrapAtTheGridEdgesAndTheEntryFollows) {
    struct Case {
        std::string keys;
        int column, row;
    };
    // A move off one edge comes in at the opposite one and leaves the other coordinate alone: Left
    // Up Right goes (15, 0), (15, 15), (0, 15), which is entry 240.
    for (const Case& c :
         {Case{"Up", 0, 15}, Case{"Left", 15, 0}, Case{"Right Right Right Up", 3, 15},
          Case{repeat("Down", 16), 0, 0}, Case{repeat("Right", 16), 0, 0},
          Case{"Down Down Right", 1, 2}, Case{"Left Up Right", 0, 15}}) {
        EditorPc editor(c.keys);
        ASSERT_FALSE(editor.run());
        const auto& e = state::editor();
        EXPECT_EQ(e.grid_column, c.column) << c.keys;
        EXPECT_EQ(e.grid_row, c.row) << c.keys;
        EXPECT_EQ(e.current_index, 16 * c.row + c.column) << c.keys;
        EXPECT_TRUE(outline_in(c.column, c.row, 15)) << c.keys;
        // The cell left behind must be wiped. A case ending on (1, 0), (0, 1) or (1, 1) would fail
        // here, because the white cursor shares an edge or corner with entry 0.
        if (c.column != 0 || c.row != 0) {
            EXPECT_TRUE(outline_in(0, 0, 0)) << c.keys;
        }
        const std::string index = std::to_string(e.current_index);
        EXPECT_EQ(screen_text(16, 11, 3), std::string(3 - index.size(), ' ') + index) << c.keys;
    }
}

TEST(LevelKeys, StepsWrapsAndTheAllOrNothingRule) {
    struct Case {
        Levels start;
        std::string keys;
        Levels expected;
    };
    // R, G and B raise one level and wrap from 63 or more to 0; r, g and b lower one and wrap from
    // 0 to 63. PgUp and PgDn move all three levels or none. The uneven key counts in the first two
    // cases would expose swapped channels.
    const std::vector<Case> cases = {
        {{10, 20, 30}, "R G G B B B", {11, 22, 33}},
        {{10, 20, 30}, "r g g b b b", {9, 18, 27}},
        {{63, 63, 63}, "R G B", {0, 0, 0}},
        {{0, 0, 0}, "r g b", {63, 63, 63}},
        {{10, 20, 30}, "PgUp PgUp", {12, 22, 32}},
        {{10, 20, 30}, "PgDn", {9, 19, 29}},
        {{62, 5, 5}, "PgUp PgUp", {63, 6, 6}},  // the second is refused: red is at 63
        {{5, 63, 5}, "PgUp", {5, 63, 5}},
        {{5, 5, 1}, "PgDn PgDn", {4, 4, 0}},
        {{0, 5, 5}, "PgDn", {0, 5, 5}},
        // Levels above 63 from a file: R wraps to 0, r and PgDn step down, PgUp is blocked.
        {{100, 5, 5}, "R", {0, 5, 5}},
        {{100, 5, 5}, "r", {99, 5, 5}},
        {{100, 5, 5}, "PgDn", {99, 4, 4}},
        {{5, 5, 100}, "PgUp", {5, 5, 100}},
        {{64, 5, 5}, "R", {0, 5, 5}},
    };
    for (const Case& c : cases) {
        auto palette = sample_palette();
        // Right Down leads from entry 0 to column 1, row 1, which is 16 * 1 + 1 = 17.
        set_entry(palette, 17, c.start[0], c.start[1], c.start[2]);
        EditorPc editor("Right Down " + c.keys, palette);
        ASSERT_FALSE(editor.run());
        EXPECT_EQ(entry_of(state::palettes().working_palette, 17), c.expected) << c.keys;
        // The palette keeps the whole byte while a register holds six bits: level 100 after r is
        // 99 in the palette and 99 & 63 = 35 in the register.
        EXPECT_EQ(live_registers_of(17), (Levels{static_cast<std::uint8_t>(c.expected[0] & 63),
                                                 static_cast<std::uint8_t>(c.expected[1] & 63),
                                                 static_cast<std::uint8_t>(c.expected[2] & 63)}))
            << c.keys;
        EXPECT_EQ(state::editor().red, c.expected[0]);
        // No other entry changed.
        for (int i = 0; i < 256; ++i) {
            if (i != 17) {
                ASSERT_EQ(entry_of(state::palettes().working_palette, i), entry_of(palette, i))
                    << i;
            }
        }
    }
}

TEST(KeyTable, KeysWithoutACommandChangeNothing) {
    EditorPc baseline("Right");
    ASSERT_FALSE(baseline.run());
    // Copied before the second editor is made, since platform::machine() is asked again after its
    // run.
    const std::vector<std::uint8_t> screen(platform::machine().vga.memory().begin(),
                                           platform::machine().vga.memory().end());
    const auto registers = platform::machine().vga.registers();
    const auto palette = state::palettes().working_palette;

    EditorPc editor(
        "Right \"a\" \"z\" \"1\" \"D\" Home End Del Tab Backspace Space key:127 key:200");
    ASSERT_FALSE(editor.run());
    // The script has to be used up, or a key that stopped the loop early would leave the later
    // ones untested.
    EXPECT_EQ(editor.pc.host().remaining_steps(), 0u);
    EXPECT_TRUE(std::equal(screen.begin(), screen.end(), platform::machine().vga.memory().begin()));
    EXPECT_EQ(platform::machine().vga.registers(), registers);
    EXPECT_EQ(state::palettes().working_palette, palette);
    EXPECT_EQ(state::editor().current_index, 1);
}

// F2 goes by cursor_off, not by what is on screen: at 0 it hides the outline and sets 1, at 1 it
// shows it and sets 0. In F2 Right F2 F2 the flag goes 1, 1, 0, 1 and the outline hidden, shown,
// shown, hidden.
TEST(CursorSwitch, F2HidesAndShowsWithTheFlagRule) {
    struct Case {
        std::string keys;
        int column;
        bool visible;
        int flag;
    };
    for (const Case& c : {Case{"F2", 0, false, 1}, Case{"F2 F2", 0, true, 0},
                          Case{"F2 Right", 1, true, 1},     // an arrow shows it, the flag stays
                          Case{"F2 Right F2", 1, true, 0},  // this F2 only clears the flag
                          Case{"F2 Right F2 F2", 1, false, 1}}) {
        EditorPc editor(c.keys);
        ASSERT_FALSE(editor.run());
        const auto& e = state::editor();
        EXPECT_EQ(e.cursor_off, c.flag) << c.keys;
        EXPECT_TRUE(outline_in(c.column, 0, c.visible ? 15 : 0)) << c.keys;
    }
}

TEST(ClearGraphics, F5BlanksTheSideAndStripAreasOnly) {
    EditorPc editor("F5");
    ASSERT_FALSE(editor.run());
    for (int y = 1; y <= 142; ++y) {
        for (int x = 117; x <= 318; ++x) ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
    }
    for (int y = 144; y <= 190; ++y) {
        for (int x = 1; x <= 318; ++x) ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
    }
    // The frame lines beside the areas stay white. Swatch 0 looks like a cleared pixel, so it is
    // swatch 1 at (12, 5) that shows the grid was left alone.
    EXPECT_EQ(pixel(116, 143), 15);
    EXPECT_EQ(pixel(319, 100), 15);
    EXPECT_EQ(pixel(5, 5), 0);  // swatch 0 in colour 0
    EXPECT_EQ(pixel(12, 5), 1);
}

TEST(RestorePalette, F7BringsBackTheFileLevelsAndTurns255IntoZero) {
    auto palette = sample_palette();
    set_entry(palette, 1, 255, 20, 255);
    // R changes entry 0 and PgDn entry 1, so restoring just the current entry would not pass.
    EditorPc editor("R R Right PgDn F7", palette);
    ASSERT_FALSE(editor.run());
    auto expected = palette;
    set_entry(expected, 1, 0, 20, 0);
    EXPECT_EQ(state::palettes().working_palette, expected);
    EXPECT_EQ(state::palettes().saved_palette, palette);
    const auto& r = platform::machine().vga.registers();
    // A 255 passed on as it is would give 255 & 63 = 63, so the registers also show that it became
    // 0.
    for (std::size_t i = 0; i < 768; ++i) ASSERT_EQ(r[i], expected[i] & 63) << i;
    EXPECT_EQ(state::editor().red, 0);  // entry 1's levels read afresh
    EXPECT_EQ(state::editor().green, 20);
}

TEST(Flash, WhiteBlackOwnColourOneSecondEachUntilAKey) {
    auto palette = sample_palette();
    set_entry(palette, 1, 10, 20, 30);
    // 0.9 s is still inside the white second; 0.2 s more reaches the black one.
    EditorPc editor(
        "Right F8 wait:0.9 dump:white.raw wait:0.2 dump:black.raw wait:1 dump:own.raw wait:1 "
        "dump:white2.raw R",
        palette);
    ASSERT_FALSE(editor.run());
    EXPECT_EQ(editor.pc.host().remaining_steps(), 0u);
    EXPECT_EQ(registers_of(read_dump(editor.pc, "white.raw").registers, 1), (Levels{63, 63, 63}));
    EXPECT_EQ(registers_of(read_dump(editor.pc, "black.raw").registers, 1), (Levels{0, 0, 0}));
    EXPECT_EQ(registers_of(read_dump(editor.pc, "own.raw").registers, 1), (Levels{10, 20, 30}));
    EXPECT_EQ(registers_of(read_dump(editor.pc, "white2.raw").registers, 1), (Levels{63, 63, 63}));
    // The cycle finished on the entry's own colour, and R did not act as a command.
    EXPECT_EQ(entry_of(state::palettes().working_palette, 1), (Levels{10, 20, 30}));
    EXPECT_EQ(live_registers_of(1), (Levels{10, 20, 30}));
    // R taken as a command would have made this 11.
    EXPECT_EQ(state::editor().red, 10);
    // Two cycles: the first whole (54 ticks), the second cut short in its white step by R.
    EXPECT_EQ(editor.pc.host().ticks(), 54u + 18u + 18u + 2u);
}

}  // namespace
}  // namespace editor_test
