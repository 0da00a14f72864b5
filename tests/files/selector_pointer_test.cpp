// Which file selector entry and which menu item a pointer position falls on.
#include "files/selector_pointer.hpp"

#include <gtest/gtest.h>

#include "shell/menu_pointer.hpp"

namespace {

// Entries run down 20 rows from row 2, in columns 19 wide from column 3. Row 5, column 60 is the
// fourth column, so 3 * 20 + 3 = 63. Frame positions and places past the last entry give -1.
TEST(SelectorPointer, EachEntryOwnsItsRowOfItsColumn) {
    const struct {
        int row, column, entry_count, entry;
    } cases[] = {
        {2, 3, 80, 0},    {2, 21, 80, 0}, {2, 22, 80, 20}, {21, 3, 80, 19},  {5, 60, 80, 63},
        {21, 78, 80, 79}, {2, 2, 80, -1}, {1, 10, 80, -1}, {22, 10, 80, -1}, {2, 79, 80, -1},
        {5, 3, 4, 3},     {6, 3, 4, -1},  {2, 22, 20, -1}, {3, 22, 22, 21},  {24, 30, 80, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(files::entry_at(c.row, c.column, c.entry_count), c.entry)
            << "row " << c.row << " column " << c.column << " of " << c.entry_count;
    }
}

// Items cover x 181 to 319 and y 106 to 169. Y 138 gives (138 - 106) / 16 = 2, and one pixel
// outside gives -1.
TEST(MenuPointer, ItemsAreSixteenRowsApartFromTheirOutlines) {
    const struct {
        int x, y, item;
    } cases[] = {
        {181, 106, 0}, {319, 121, 0},  {250, 122, 1},  {250, 138, 2},  {250, 154, 3},
        {250, 169, 3}, {250, 170, -1}, {250, 105, -1}, {180, 130, -1}, {320, 130, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shell::menu_item_at(c.x, c.y), c.item) << c.x << "," << c.y;
    }
}

}  // namespace
