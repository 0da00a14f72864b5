// Copy, spread and exchange: the marks, the levels stored with them, the floor arithmetic.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/spread_arithmetic.hpp"
#include "platform/dos/machine.hpp"
#include "state/program_state.hpp"
#include "tests/editor/editor_fixture.hpp"

namespace editor_test {
namespace {

using Levels = std::vector<std::uint8_t>;

// Each key is followed by a space, so results can be joined to each other and to further keys:
// keys("Right", 2) gives "Right Right ". Zero times gives an empty text.
std::string keys(const std::string& key, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += key + " ";
    return text;
}

// Entry 10 is grid column 10 of row 0, entry 14 column 14.
const std::string kTo10 = keys("Right", 10);
const std::string kTo14 = keys("Right", 14);

// Reads the three levels from the emulated VGA registers rather than from the working palette. The
// two are separate copies, and an edit has to reach both to be kept and to be seen.
Levels register_of(int index) {
    const auto& r = platform::machine().vga.registers();
    const auto at = static_cast<std::size_t>(3 * index);
    return {r[at], r[at + 1], r[at + 2]};
}

// The negative cases that do not divide evenly are the ones that matter, since C++ division cuts
// toward zero: -189 / 4 is -47.25, which gives -48 here but -47 with the plain operator.
TEST(FloorDivide, RoundsTowardMinusInfinity) {
    struct Case {
        int numerator, denominator, quotient;
    };
    for (const Case& c :
         {Case{7, 2, 3}, Case{8, 2, 4}, Case{0, 5, 0}, Case{-7, 2, -4}, Case{-8, 2, -4},
          Case{-1, 4, -1}, Case{-63, 4, -16}, Case{-189, 4, -48}, Case{63, 4, 15}}) {
        EXPECT_EQ(editor::floor_divide(c.numerator, c.denominator), c.quotient)
            << c.numerator << "/" << c.denominator;
    }
}

// Each level is the start plus floor(difference * step / distance). Falling from 63 to 0 over 4
// entries, the first step is 63 + floor(-63 / 4) = 63 - 16 = 47. Because the floor is taken
// downward in both directions, marking entry 14 first gives the same ramp as marking entry 10
// first; cutting toward zero would give 48 one way and 47 the other.
TEST(Spread, EvenRampBetweenTheEndsInBothMarkOrders) {
    struct Case {
        std::string script;
        Levels at10, at14;
        std::vector<Levels> between;  // entries 11, 12, 13
    };
    const std::vector<Case> cases = {
        {kTo10 + "s " + keys("Right", 4) + "Enter",
         {0, 0, 0},
         {63, 63, 63},
         {{15, 15, 15}, {31, 31, 31}, {47, 47, 47}}},
        {kTo14 + "S " + keys("Left", 4) + "Enter",
         {0, 0, 0},
         {63, 63, 63},
         {{15, 15, 15}, {31, 31, 31}, {47, 47, 47}}},
        // Falling: rounding down gives 47, 31, 15.
        {kTo10 + "s " + keys("Right", 4) + "Enter",
         {63, 63, 63},
         {0, 0, 0},
         {{47, 47, 47}, {31, 31, 31}, {15, 15, 15}}},
        {kTo14 + "s " + keys("Left", 4) + "Enter",
         {63, 63, 63},
         {0, 0, 0},
         {{47, 47, 47}, {31, 31, 31}, {15, 15, 15}}},
        // Each component on its own: rising, falling by an uneven step, constant.
        {kTo10 + "s " + keys("Right", 4) + "Enter",
         {10, 40, 7},
         {20, 1, 7},
         {{12, 30, 7}, {15, 20, 7}, {17, 10, 7}}},
    };
    for (const Case& c : cases) {
        auto palette = sample_palette();
        // at10 and at14 are the levels before the spread and, as the ends must not change, also
        // the levels expected after it.
        set_entry(palette, 10, c.at10[0], c.at10[1], c.at10[2]);
        set_entry(palette, 14, c.at14[0], c.at14[1], c.at14[2]);
        EditorPc editor(c.script, palette);
        ASSERT_FALSE(editor.run());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(entry_of(state::palettes().working_palette, 11 + i),
                      c.between[static_cast<std::size_t>(i)])
                << c.script << " entry " << 11 + i;
            // The registers are checked as well, so a ramp that is stored but not shown fails.
            EXPECT_EQ(register_of(11 + i), c.between[static_cast<std::size_t>(i)]);
        }
        EXPECT_EQ(entry_of(state::palettes().working_palette, 10), c.at10);
        EXPECT_EQ(entry_of(state::palettes().working_palette, 14), c.at14);
        // Entries 9 and 15 lie just outside the range and catch a loop that runs one entry too
        // far.
        EXPECT_EQ(entry_of(state::palettes().working_palette, 9), entry_of(palette, 9));
        EXPECT_EQ(entry_of(state::palettes().working_palette, 15), entry_of(palette, 15));
        EXPECT_EQ(state::editor().mark_kind, state::NoMark);
    }
}

// The ends are 1, 0 and -1 entries apart, so nothing lies between them. At distance 0 there is no
// divisor for the ramp either, yet Enter still has to use up the mark.
TEST(Spread, NeighbourOrSelfChangesNothingAndClearsTheMark) {
    for (const std::string& script :
         {kTo10 + "s Right Enter", kTo10 + "s Enter", kTo10 + "s Left Enter"}) {
        EditorPc editor(script);
        ASSERT_FALSE(editor.run());
        EXPECT_EQ(state::palettes().working_palette, sample_palette()) << script;
        EXPECT_EQ(state::editor().mark_kind, state::NoMark) << script;
    }
}

TEST(Spread, StartsFromTheLevelsStoredWithTheMark) {
    auto palette = sample_palette();
    set_entry(palette, 10, 0, 0, 0);
    set_entry(palette, 14, 63, 63, 63);
    // R R after the mark raise entry 10's red to 2; the ramp still starts from 0.
    EditorPc editor(kTo10 + "s R R " + keys("Right", 4) + "Enter", palette);
    ASSERT_FALSE(editor.run());
    // From the stored red of 0 the first step is floor(63 / 4) = 15; from the edited red of 2 it
    // would be 2 + floor(61 / 4) = 17.
    EXPECT_EQ(entry_of(state::palettes().working_palette, 11), (Levels{15, 15, 15}));
    // The spread writes only the entries between the ends, so the edit made after the mark stays
    // in entry 10.
    EXPECT_EQ(entry_of(state::palettes().working_palette, 10), (Levels{2, 0, 0}));
}

// Here the levels are results, unlike the Case of the spread test, where the same names also give
// the starting levels.
struct PairCase {
    std::string script;
    Levels at10, at14;  // expected afterwards
};

// Each call starts a fresh editor from the same palette, so no edit carries over from one script
// to the next. The function must return void for ASSERT_FALSE, which on failure leaves only this
// helper: the caller goes on with its next case.
void expect_pair(const PairCase& c, const platform::PaletteImage& palette) {
    EditorPc editor(c.script, palette);
    ASSERT_FALSE(editor.run());
    EXPECT_EQ(entry_of(state::palettes().working_palette, 10), c.at10) << c.script;
    EXPECT_EQ(entry_of(state::palettes().working_palette, 14), c.at14) << c.script;
    EXPECT_EQ(register_of(10), c.at10) << c.script;
    EXPECT_EQ(register_of(14), c.at14) << c.script;
    EXPECT_EQ(state::editor().mark_kind, state::NoMark) << c.script;
    // The current entry is back where the cursor is.
    EXPECT_EQ(state::editor().current_index,
              16 * state::editor().grid_row + state::editor().grid_column);
}

TEST(ExchangeAndCopy, UseTheLevelsStoredWithTheMark) {
    auto palette = sample_palette();
    set_entry(palette, 10, 1, 2, 3);
    set_entry(palette, 14, 40, 50, 60);
    // Four steps right lead to entry 14 only when the cursor is already on entry 10.
    const std::string to14 = keys("Right", 4);
    // An exchange gives entry 14 the marked {1, 2, 3} and entry 10 the levels of 14, so an R
    // pressed after the mark is lost. A copy writes only the target: with "C G", entry 10 keeps
    // its edited {1, 3, 3} while entry 14 gets the marked {1, 2, 3}. Capital and small command
    // letters are both covered.
    for (const PairCase& c : std::vector<PairCase>{
             {kTo10 + "x " + to14 + "Enter", {40, 50, 60}, {1, 2, 3}},
             {kTo10 + "X R " + to14 + "Enter", {40, 50, 60}, {1, 2, 3}},  // R after the mark
             {kTo10 + "c " + to14 + "Enter", {1, 2, 3}, {1, 2, 3}},
             {kTo10 + "C G " + to14 + "Enter", {1, 3, 3}, {1, 2, 3}},
             {kTo10 + "x R R Enter", {1, 2, 3}, {40, 50, 60}},  // on itself: back to marked levels
             {kTo10 + "c R R Enter", {1, 2, 3}, {40, 50, 60}},
             // A new mark replaces the old one: the copy mark at 10 wins over the exchange mark.
             {kTo14 + "x " + keys("Left", 4) + "c " + to14 + "Enter", {1, 2, 3}, {1, 2, 3}},
             // A second Enter does nothing: after the copy, B raises 14's blue and Enter keeps it.
             {kTo10 + "c " + to14 + "Enter B Enter", {1, 2, 3}, {1, 2, 4}},
             {kTo10 + "x " + to14 + "Enter R Enter", {40, 50, 60}, {2, 2, 3}},
             {kTo10 + "R " + to14 + "Enter", {2, 2, 3}, {40, 50, 60}},  // no mark: nothing
         }) {
        expect_pair(c, palette);
    }
}

TEST(ExchangeAndCopy, CurrentEntryIsPutBackWithItsNewLevelsShown) {
    auto palette = sample_palette();
    set_entry(palette, 10, 1, 2, 3);
    set_entry(palette, 14, 40, 50, 60);
    EditorPc editor(kTo10 + "c " + keys("Right", 4) + "Enter", palette);
    ASSERT_FALSE(editor.run());
    // The editor state holds its own red, green and blue for the current entry, beside those in
    // the palette. After the copy they must follow entry 14, or they would still say 40, 50, 60.
    const auto& e = state::editor();
    EXPECT_EQ(e.current_index, 14);
    EXPECT_EQ((Levels{static_cast<std::uint8_t>(e.red), static_cast<std::uint8_t>(e.green),
                      static_cast<std::uint8_t>(e.blue)}),
              (Levels{1, 2, 3}));
    // The panel is read from the screen too, because fresh values in the state do not prove that
    // the number was redrawn.
    EXPECT_EQ(screen_text(16, 2, 5), "r   1");
}

}  // namespace
}  // namespace editor_test
