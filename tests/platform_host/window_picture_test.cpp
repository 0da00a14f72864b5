// The window's picture as a whole: the screen sharply scaled to its 4:3 place, the information
// line under it at its scale, black around them; and the line's boxes marked on the picture.
#include "platform/host/window_picture.hpp"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/host/info_line_image.hpp"
#include "platform/host/screen_boxes.hpp"
#include "platform/host/sharp_scale.hpp"
#include "platform/pc/frame.hpp"

namespace {

using platform::Frame;

std::array<std::uint8_t, 3> at(const Frame& frame, int x, int y) {
    const auto i = 3 * (static_cast<std::size_t>(y) * frame.width + x);
    return {frame.rgb[i], frame.rgb[i + 1], frame.rgb[i + 2]};
}

TEST(WindowPicture, TheScaledScreenTheLineUnderItAndBlackAround) {
    platform::Vga vga;
    vga.write_text("HELLO", false);
    platform::InfoLine line;
    line.add(" entry 12", 0x0F).add_swatch(1, 3);
    // 1800 x 1000: the 4:3 picture 1307 x 980 at x 246, the line's band of 20 under it.
    const Frame window =
        platform::window_picture(vga, 1800, 1000, platform::ScaleRule::Sharp, line);
    ASSERT_EQ(window.width, 1800);
    ASSERT_EQ(window.height, 1000);
    Frame scaled;
    platform::sharp_scale(platform::render_frame(vga), 2, 2, 1307, 980, scaled);
    const Frame band = platform::info_line_image(line, 1307 / 8, vga.registers());
    for (int y = 0; y < 1000; ++y) {
        for (int x = 0; x < 1800; x += 3) {
            std::array<std::uint8_t, 3> expected{0, 0, 0};
            if (x >= 246 && x < 246 + 1307 && y < 980) expected = at(scaled, x - 246, y);
            if (x >= 246 && x < 246 + band.width && y >= 980) expected = at(band, x - 246, y - 980);
            ASSERT_EQ(at(window, x, y), expected) << x << "," << y;
        }
    }
    // Without the line the picture takes the whole height.
    const Frame without =
        platform::window_picture(vga, 1800, 1000, platform::ScaleRule::Sharp, std::nullopt);
    platform::sharp_scale(platform::render_frame(vga), 2, 2, 1333, 1000, scaled);
    EXPECT_EQ(at(without, 233 + 17, 999), at(scaled, 17, 999));
}

// A box of the screen is a dashed ring along its outer edge, a quarter of an emulated pixel wide:
// white and black for the cursor, yellow and black for a mark; nothing else changes.
TEST(ScreenBoxes, ADashedRingAlongTheOuterEdgeOfEachBox) {
    Frame picture;
    picture.width = 80;  // a screen of 10 x 5 pixels scaled 8 times
    picture.height = 40;
    picture.rgb.assign(80 * 40 * 3, 100);
    const std::vector<platform::ScreenBox> boxes = {
        {platform::ScreenBox::Kind::Cursor, 1, 1, 3, 2},
        {platform::ScreenBox::Kind::Mark, 6, 0, 6, 0},
    };
    platform::mark_screen_boxes(picture, 10, 5, boxes);
    using Rgb = std::array<std::uint8_t, 3>;
    const Rgb grey{100, 100, 100}, white{255, 255, 255}, black{0, 0, 0}, yellow{255, 255, 85};
    // The cursor: x 8..31, y 8..23, two pixels wide; dashes of three.
    EXPECT_EQ(at(picture, 8, 8), white);
    EXPECT_EQ(at(picture, 9, 9), white);
    EXPECT_EQ(at(picture, 11, 8), black);
    EXPECT_EQ(at(picture, 14, 23), white);
    EXPECT_EQ(at(picture, 31, 11), black);
    EXPECT_EQ(at(picture, 10, 10), grey);  // inside the ring
    EXPECT_EQ(at(picture, 7, 8), grey);    // outside the box
    EXPECT_EQ(at(picture, 32, 8), grey);
    // The mark: x 48..55, y 0..7.
    EXPECT_EQ(at(picture, 48, 0), yellow);
    EXPECT_EQ(at(picture, 51, 0), black);
    EXPECT_EQ(at(picture, 55, 7), yellow);
    EXPECT_EQ(at(picture, 51, 3), grey);
}

}  // namespace
