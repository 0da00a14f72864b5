// The selector's geometry and the moves of its highlight, wraps included.
#include "files/selector_layout.hpp"

#include <gtest/gtest.h>

namespace {

using platform::KeyCode;
namespace key = platform::key;

struct MoveCase {
    int entries;
    int from;
    KeyCode key;
    int to;
};

class MoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveTest, LandsOnTheEntryOfTheTable) {
    const MoveCase& c = GetParam();
    EXPECT_EQ(files::move_selection(c.from, c.entries, c.key), c.to)
        << c.entries << " entries, from " << c.from << " key " << c.key;
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MoveTest,
    ::testing::Values(
        // Up and Down wrap at both ends.
        MoveCase{2, 0, key::Up, 1}, MoveCase{12, 11, key::Down, 0}, MoveCase{12, 4, key::Down, 5},
        // Up to 20 entries Right acts as Down; fewer than 20: Left always goes to the last.
        MoveCase{12, 4, key::Right, 5}, MoveCase{12, 11, key::Right, 0},
        MoveCase{20, 19, key::Right, 0}, MoveCase{12, 0, key::Left, 11},
        MoveCase{12, 7, key::Left, 11}, MoveCase{19, 18, key::Left, 18},
        // 30 entries: Left from the first column lands two higher, or wraps to the last.
        MoveCase{30, 5, key::Left, 3}, MoveCase{30, 1, key::Left, 29},
        MoveCase{30, 0, key::Left, 29}, MoveCase{30, 25, key::Left, 5},
        MoveCase{30, 5, key::Right, 25}, MoveCase{30, 15, key::Right, 16},
        MoveCase{30, 19, key::Right, 0},
        // 80 entries: the fourth column and back.
        MoveCase{80, 5, key::Left, 63}, MoveCase{80, 0, key::Left, 58},
        MoveCase{80, 65, key::Right, 6}, MoveCase{80, 79, key::Right, 0},
        MoveCase{80, 45, key::Right, 65}, MoveCase{80, 79, key::Down, 0},
        // Other keys, Enter and Esc included, leave the highlight.
        MoveCase{30, 7, key::Enter, 7}, MoveCase{30, 7, key::Esc, 7}, MoveCase{30, 7, 'x', 7},
        MoveCase{30, 7, key::PgDn, 7}));

TEST(TitleColumn, RoundsHalvesToTheEvenColumn) {
    EXPECT_EQ(files::title_column(3), 38);  // 38.5
    EXPECT_EQ(files::title_column(8), 36);
    EXPECT_EQ(files::title_column(9), 36);  // 35.5
    EXPECT_EQ(files::title_column(5), 38);  // 37.5
    EXPECT_EQ(files::title_column(78), 1);
    EXPECT_EQ(files::title_column(79), 1);  // never left of the screen
}

TEST(EntryPosition, TwentyEntriesPerColumn) {
    EXPECT_EQ(files::entry_position(0).row, 2);
    EXPECT_EQ(files::entry_position(0).column, 3);
    EXPECT_EQ(files::entry_position(19).row, 21);
    EXPECT_EQ(files::entry_position(20).row, 2);
    EXPECT_EQ(files::entry_position(20).column, 22);
    EXPECT_EQ(files::entry_position(65).row, 7);
    EXPECT_EQ(files::entry_position(65).column, 60);
}

}  // namespace
