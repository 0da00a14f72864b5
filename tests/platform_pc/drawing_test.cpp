// Lines, box outlines and filled boxes: inclusive corners, clipping to the screen, colour wrap; a
// display no screen shows draws nothing but keeps its cursor and its errors.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <utility>

#include "expect_error.hpp"
#include "platform/pc/vga.hpp"

using platform::Vga;

namespace {

using Points = std::set<std::pair<int, int>>;

// Every pixel of the screen that is not 0.
Points lit(const Vga& vga) {
    Points points;
    const int w = vga.info().width_px;
    const auto memory = vga.memory();
    for (std::size_t i = 0; i < memory.size(); ++i) {
        if (memory[i] != 0) points.emplace(static_cast<int>(i) % w, static_cast<int>(i) / w);
    }
    return points;
}

int pixel(const Vga& vga, int x, int y) {
    return vga.memory()[static_cast<std::size_t>(y * vga.info().width_px + x)];
}

Vga in_mode(int mode) {
    Vga vga;
    vga.set_screen_mode(mode);
    return vga;
}

struct LineCase {
    int x1, y1, x2, y2;
    Points expected;
};

TEST(DrawLine, InclusiveEndsInEveryDirection) {
    const LineCase cases[] = {
        {10, 5, 13, 5, {{10, 5}, {11, 5}, {12, 5}, {13, 5}}},
        {13, 5, 10, 5, {{10, 5}, {11, 5}, {12, 5}, {13, 5}}},
        {7, 2, 7, 4, {{7, 2}, {7, 3}, {7, 4}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
        {9, 9, 9, 9, {{9, 9}}},
        {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {0, 0, 1, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
        Vga vga = in_mode(13);
        vga.draw_line(c.x1, c.y1, c.x2, c.y2, 9);
        EXPECT_EQ(lit(vga), c.expected);
        EXPECT_EQ(pixel(vga, c.x1, c.y1), 9);
    }
}

TEST(DrawLine, OneDotPerStepAlongASteepOrShallowLine) {
    Vga vga = in_mode(13);
    vga.draw_line(5, 10, 300, 57, 1);
    const Points points = lit(vga);
    EXPECT_EQ(points.size(), 296u);
    EXPECT_TRUE(points.count({5, 10}));
    EXPECT_TRUE(points.count({300, 57}));
}

TEST(DrawLine, ClippedToTheScreen) {
    Vga vga = in_mode(13);
    vga.draw_line(-50, 100, 400, 100, 3);
    Points row;
    for (int x = 0; x < 320; ++x) row.emplace(x, 100);
    EXPECT_EQ(lit(vga), row);

    Vga far = in_mode(13);
    far.draw_line(INT_MIN / 2, 0, INT_MAX / 2, 0, 3);
    EXPECT_EQ(lit(far).size(), 320u);

    Vga corner_to_corner = in_mode(13);
    corner_to_corner.draw_line(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 3);
    Points diagonal_points;
    for (int i = 0; i < 200; ++i) diagonal_points.emplace(i, i);
    EXPECT_EQ(lit(corner_to_corner), diagonal_points);

    Vga off = in_mode(13);
    off.draw_line(-10, -10, 330, -1, 3);
    off.draw_line(320, 0, 320, 199, 3);
    EXPECT_TRUE(lit(off).empty());

    Vga diagonal = in_mode(13);
    diagonal.draw_line(-2, -2, 1, 1, 3);
    EXPECT_EQ(lit(diagonal), (Points{{0, 0}, {1, 1}}));
}

struct ColourCase {
    int mode;
    int colour;
    int stored;
};

TEST(Drawing, ColourTakenModuloTheModesColours) {
    const ColourCase cases[] = {{13, 256 + 5, 5}, {13, -1, 255}, {13, 255, 255}, {12, 17, 1},
                                {11, 3, 1},       {1, 6, 2},     {1, -1, 3}};
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " colour " << c.colour);
        Vga vga = in_mode(c.mode);
        vga.draw_line(0, 0, 0, 0, c.colour);
        vga.fill_box(2, 2, 2, 2, c.colour);
        vga.draw_box(4, 4, 5, 5, c.colour);
        EXPECT_EQ(pixel(vga, 0, 0), c.stored);
        EXPECT_EQ(pixel(vga, 2, 2), c.stored);
        EXPECT_EQ(pixel(vga, 5, 5), c.stored);
    }
}

TEST(DrawBox, OutlineWithBothCorners) {
    Vga vga = in_mode(13);
    vga.draw_box(12, 8, 10, 10, 15);  // corners in any order
    EXPECT_EQ(lit(vga),
              (Points{{10, 8}, {11, 8}, {12, 8}, {10, 9}, {12, 9}, {10, 10}, {11, 10}, {12, 10}}));
}

TEST(DrawBox, WholeScreenFrameAndClippedSides) {
    Vga vga = in_mode(13);
    vga.draw_box(0, 0, 319, 199, 15);
    EXPECT_EQ(lit(vga).size(), 2u * 320 + 2u * 198);
    EXPECT_EQ(pixel(vga, 319, 199), 15);
    Vga clipped = in_mode(13);
    clipped.draw_box(-5, -5, 2, 2, 15);
    EXPECT_EQ(lit(clipped), (Points{{0, 2}, {1, 2}, {2, 2}, {2, 0}, {2, 1}}));
}

TEST(FillBox, InclusiveAndClipped) {
    Vga vga = in_mode(13);
    vga.fill_box(3, 4, 1, 2, 7);
    Points expected;
    for (int y = 2; y <= 4; ++y) {
        for (int x = 1; x <= 3; ++x) expected.emplace(x, y);
    }
    EXPECT_EQ(lit(vga), expected);

    Vga clipped = in_mode(12);
    clipped.fill_box(630, 470, 700, 500, 4);
    EXPECT_EQ(lit(clipped).size(), 10u * 10u);
    EXPECT_EQ(pixel(clipped, 639, 479), 4);

    Vga off = in_mode(1);
    off.fill_box(-10, -10, -1, 300, 2);
    EXPECT_TRUE(lit(off).empty());
}

TEST(Drawing, RefusedInTextMode) {
    Vga vga;
    EXPECT_TRUE(illegal_call([&] { vga.draw_line(0, 0, 1, 1, 1); }));
    EXPECT_TRUE(illegal_call([&] { vga.draw_box(0, 0, 1, 1, 1); }));
    EXPECT_TRUE(illegal_call([&] { vga.fill_box(0, 0, 1, 1, 1); }));
}

TEST(Drawing, EveryChangeMovesTheGeneration) {
    Vga vga = in_mode(13);
    auto g = vga.generation();
    vga.draw_line(0, 0, 5, 5, 1);
    EXPECT_NE(vga.generation(), g);
    g = vga.generation();
    vga.fill_box(0, 0, 5, 5, 1);
    EXPECT_NE(vga.generation(), g);
    g = vga.generation();
    vga.draw_box(0, 0, 5, 5, 2);
    EXPECT_NE(vga.generation(), g);
    g = vga.generation();
    vga.write_text("x", false);
    EXPECT_NE(vga.generation(), g);
    g = vga.generation();
    vga.set_colour_register(3, 1, 1, 1);
    EXPECT_NE(vga.generation(), g);
    g = vga.generation();
    vga.clear_screen();
    EXPECT_NE(vga.generation(), g);
}

// What a procedure does to an unseen display: what it does to a shown one, but for the pixels.
TEST(Drawing, ADisplayNoScreenShowsDrawsNothingButKeepsItsCursorAndErrors) {
    const auto run = [](Vga& vga) {
        vga.write_text(std::string(130, 'x'), true);  // wraps onto a third row
        vga.move_text_cursor(25, 39);
        vga.write_text("abcd", false);  // scrolls at the end of the last row
        vga.draw_box(0, 0, 319, 199, 15);
        vga.fill_box(10, 10, 20, 20, 3);
        vga.draw_line(-5, 4, 400, 90, 7);
        const std::vector<std::uint8_t> row{0x40, 0x01, 1, 0, 9, 9, 9, 9, 9, 9, 9, 9};
        vga.put_image(8, 150, std::vector<std::uint8_t>{64, 0, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8});
        EXPECT_TRUE(illegal_call([&] { vga.put_image(315, 0, row); }));  // 40 pixels too wide
        EXPECT_TRUE(illegal_call([&] { vga.move_text_cursor(26, 1); }));
    };
    Vga shown = in_mode(13);
    Vga unseen = in_mode(13);
    unseen.set_shown(false);
    run(shown);
    run(unseen);
    EXPECT_FALSE(lit(shown).empty());
    EXPECT_TRUE(lit(unseen).empty());
    EXPECT_EQ(unseen.cursor_row(), shown.cursor_row());
    EXPECT_EQ(unseen.cursor_column(), shown.cursor_column());
    unseen.set_screen_mode(0);
    EXPECT_TRUE(illegal_call([&] { unseen.draw_box(0, 0, 1, 1, 1); }));
}

}  // namespace
