// put_image: the block layouts of each graphics mode, exclusive-or with the screen, and refusals.
#include <gtest/gtest.h>

#include <vector>

#include "expect_error.hpp"
#include "platform/pc/vga.hpp"

using platform::Vga;

namespace {

std::vector<std::uint8_t> block(int width_bits, int rows, std::vector<std::uint8_t> pixels) {
    // The pixels after the two header words (built in place: g++ 12 warns falsely about an
    // insert behind a 4-byte vector).
    pixels.insert(pixels.begin(), 4, 0);
    pixels[0] = static_cast<std::uint8_t>(width_bits & 0xFF);
    pixels[1] = static_cast<std::uint8_t>(width_bits >> 8);
    pixels[2] = static_cast<std::uint8_t>(rows & 0xFF);
    pixels[3] = static_cast<std::uint8_t>(rows >> 8);
    return pixels;
}

std::vector<int> row_of(const Vga& vga, int x, int y, int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(vga.memory()[static_cast<std::size_t>(y * vga.info().width_px + x + i)]);
    }
    return values;
}

struct LayoutCase {
    int mode;
    std::vector<std::uint8_t> block;
    std::vector<std::vector<int>> rows;  // expected pixels from (x, y) on a black screen
};

TEST(PutImage, LayoutOfEachMode) {
    const LayoutCase cases[] = {
        // One byte per pixel; width 3 pixels = 24 bits.
        {13, block(24, 2, {1, 2, 255, 4, 5, 6}), {{1, 2, 255}, {4, 5, 6}}},
        // Four planes of ceil(10 / 8) = 2 bytes per row; plane p holds bit p of the colour.
        {12,
         block(10, 1,
               {0b10000000, 0b01000000, 0b10000000, 0, 0b10000000, 0, 0b10000000, 0b01000000}),
         {{15, 0, 0, 0, 0, 0, 0, 0, 0, 9}}},
        {12,
         block(3, 2, {0b01000000, 0b00100000, 0, 0, 0, 0, 0, 0b11100000}),
         {{0, 1, 2}, {8, 8, 8}}},
        // One bit per pixel, most significant first, rows padded to a byte.
        {11,
         block(10, 2, {0b10100000, 0b01000000, 0b11111111, 0b11000000}),
         {{1, 0, 1, 0, 0, 0, 0, 0, 0, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}}},
        // Two bits per pixel: 5 pixels = 10 bits, two bytes per row.
        {1, block(10, 1, {0b00011011, 0b10000000}), {{0, 1, 2, 3, 2}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.mode);
        Vga vga;
        vga.set_screen_mode(c.mode);
        vga.put_image(7, 3, c.block);
        for (std::size_t r = 0; r < c.rows.size(); ++r) {
            EXPECT_EQ(row_of(vga, 7, 3 + static_cast<int>(r), static_cast<int>(c.rows[r].size())),
                      c.rows[r])
                << "row " << r;
        }
        EXPECT_EQ(row_of(vga, 6, 3, 1), std::vector<int>{0});
        EXPECT_EQ(row_of(vga, 7, 2, 1), std::vector<int>{0});
    }
}

TEST(PutImage, ExclusiveOrWithTheScreen) {
    Vga vga;
    vga.set_screen_mode(13);
    vga.draw_box(0, 0, 319, 199, 15);
    const auto line = block(24, 1, {0x0F, 0xF0, 0x00});
    vga.put_image(0, 0, line);
    EXPECT_EQ(row_of(vga, 0, 0, 4), (std::vector<int>{0x00, 0xFF, 0x0F, 15}));
    vga.put_image(0, 0, line);  // twice restores the screen
    EXPECT_EQ(row_of(vga, 0, 0, 4), (std::vector<int>{15, 15, 15, 15}));

    Vga planar;
    planar.set_screen_mode(12);
    planar.fill_box(0, 0, 0, 0, 5);
    planar.put_image(0, 0, block(1, 1, {0x80, 0x80, 0, 0}));  // colour 3
    EXPECT_EQ(row_of(planar, 0, 0, 1), std::vector<int>{6});
}

TEST(PutImage, BlockAtTheScreensEdgeFits) {
    Vga vga;
    vga.set_screen_mode(13);
    std::vector<std::uint8_t> pixels(320, 7);
    vga.put_image(0, 199, block(2560, 1, pixels));
    EXPECT_EQ(row_of(vga, 319, 199, 1), std::vector<int>{7});
    EXPECT_EQ(row_of(vga, 0, 198, 1), std::vector<int>{0});
}

struct RefusedCase {
    int mode;
    int x, y;
    std::vector<std::uint8_t> block;
};

TEST(PutImage, RefusesBlocksThatDoNotFitOrAreShort) {
    const RefusedCase cases[] = {
        {13, 318, 0, block(24, 1, {1, 2, 3})},  // sticks out on the right
        {13, 0, 199, block(8, 2, {1, 2})},      // below the bottom
        {13, -1, 0, block(8, 1, {1})},          // left of the screen
        {13, 0, -1, block(8, 1, {1})},
        {13, 0, 0, block(24, 2, {1, 2, 3, 4, 5})},        // one byte short
        {13, 0, 0, {0x08, 0x00, 0x01}},                   // not even the header
        {12, 0, 0, block(16, 1, {1, 2, 3, 4, 5, 6, 7})},  // 4 planes x 2 bytes needed
        {12, 639, 0, block(2, 1, {0, 0, 0, 0})},
        {11, 0, 479, block(8, 2, {0xFF})},
        {1, 0, 0, block(10, 1, {0xFF})},   // 5 pixels need two bytes
        {1, 317, 0, block(8, 1, {0xFF})},  // 4 pixels from 317
        {0, 0, 0, block(8, 1, {1})},       // text mode
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.x << "," << c.y);
        Vga vga;
        vga.set_screen_mode(c.mode);
        const auto before = std::vector<std::uint8_t>(vga.memory().begin(), vga.memory().end());
        EXPECT_TRUE(illegal_call([&] { vga.put_image(c.x, c.y, c.block); }));
        EXPECT_TRUE(std::equal(before.begin(), before.end(), vga.memory().begin()));
    }
}

}  // namespace
