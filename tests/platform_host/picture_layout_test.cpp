// The picture's place in the window: the exact 4:3 area of the sharp scaling and its whole-number
// step, whole-number scaling when asked for, the information line's band under the picture, the
// default window, and the way back from a window pixel to an emulated one.
#include "platform/host/picture_layout.hpp"

#include <gtest/gtest.h>

namespace {

using platform::layout_picture;
using platform::ScaleRule;

struct LayoutCase {
    const char* name;
    int out_w, out_h, frame_w, frame_h;
    ScaleRule rule;
    bool info;
    int x, y, w, h;
    int factor_x, factor_y;
    bool integer;
};

TEST(PictureLayout, SharpFillsTheFourByThreeAreaIntegerKeepsWholeNumbers) {
    const LayoutCase cases[] = {
        // Sharp: the 4:3 area exactly, after the largest whole number that fits in it.
        {"mode 13, 960x720", 960, 720, 320, 200, ScaleRule::Sharp, false, 0, 0, 960, 720, 3, 3,
         false},
        {"text mode, 960x720", 960, 720, 640, 400, ScaleRule::Sharp, false, 0, 0, 960, 720, 1, 1,
         false},
        {"text mode, 1280x960", 1280, 960, 640, 400, ScaleRule::Sharp, false, 0, 0, 1280, 960, 2, 2,
         false},
        {"mode 13, 1366x768", 1366, 768, 320, 200, ScaleRule::Sharp, false, 171, 0, 1024, 768, 3, 3,
         false},
        {"640x480 mode, 1280x960", 1280, 960, 640, 480, ScaleRule::Sharp, false, 0, 0, 1280, 960, 2,
         2, true},
        {"window smaller than the picture", 600, 450, 640, 400, ScaleRule::Sharp, false, 0, 0, 600,
         450, 1, 1, false},
        {"tall window", 800, 1000, 320, 200, ScaleRule::Sharp, false, 0, 200, 800, 600, 2, 2,
         false},
        // Integer: whole numbers only, the monitor's shape within a quarter.
        {"mode 13, 960x720, integer", 960, 720, 320, 200, ScaleRule::Integer, false, 0, 60, 960,
         600, 3, 3, true},
        {"mode 13, 1280x1024, integer", 1280, 1024, 320, 200, ScaleRule::Integer, false, 0, 12,
         1280, 1000, 4, 5, true},
        {"text mode, 960x720, integer", 960, 720, 640, 400, ScaleRule::Integer, false, 160, 160,
         640, 400, 1, 1, true},
        {"text mode, 1280x960, integer", 1280, 960, 640, 400, ScaleRule::Integer, false, 0, 80,
         1280, 800, 2, 2, true},
        {"picture larger than the window, integer", 600, 450, 640, 400, ScaleRule::Integer, false,
         0, 0, 600, 450, 1, 1, false},
        // The information line's band is taken from the height, and the two are centred together.
        {"default window with the line", 1280, 980, 320, 200, ScaleRule::Sharp, true, 0, 0, 1280,
         960, 4, 4, false},
        {"full HD with the line", 1920, 1080, 320, 200, ScaleRule::Sharp, true, 253, 0, 1413, 1060,
         4, 4, false},
        {"text mode, integer, with the line", 1280, 980, 640, 400, ScaleRule::Integer, true, 0, 80,
         1280, 800, 2, 2, true},
    };
    for (const LayoutCase& c : cases) {
        const auto layout = layout_picture(c.out_w, c.out_h, c.frame_w, c.frame_h, c.rule, c.info);
        EXPECT_EQ(layout.picture.x, c.x) << c.name;
        EXPECT_EQ(layout.picture.y, c.y) << c.name;
        EXPECT_EQ(layout.picture.w, c.w) << c.name;
        EXPECT_EQ(layout.picture.h, c.h) << c.name;
        EXPECT_EQ(layout.factor_x, c.factor_x) << c.name;
        EXPECT_EQ(layout.factor_y, c.factor_y) << c.name;
        EXPECT_EQ(layout.integer, c.integer) << c.name;
        if (c.info) {
            // Right under the picture, as wide, and inside the window.
            EXPECT_EQ(layout.info.x, layout.picture.x) << c.name;
            EXPECT_EQ(layout.info.y, layout.picture.y + layout.picture.h) << c.name;
            EXPECT_EQ(layout.info.w, layout.picture.w) << c.name;
            EXPECT_EQ(layout.info.h, 20 * layout.info_scale) << c.name;
            EXPECT_LE(layout.info.y + layout.info.h, c.out_h) << c.name;
        } else {
            EXPECT_EQ(layout.info.h, 0) << c.name;
        }
    }
}

TEST(PictureLayout, TheLineGrowsWithWideWindowsAndTheDefaultWindowHoldsIt) {
    EXPECT_EQ(layout_picture(3840, 2160, 320, 200, ScaleRule::Sharp, true).info_scale, 2);
    EXPECT_EQ(layout_picture(960, 740, 320, 200, ScaleRule::Sharp, true).info_scale, 1);
    // The default window: the 4:3 picture of four times 320 x 240 and the line under it, so the
    // picture is as large as without the line.
    const platform::WindowSize size = platform::window_size(4, true);
    EXPECT_EQ(size.w, 1280);
    EXPECT_EQ(size.h, 980);
    EXPECT_EQ(platform::window_size(3, false).h, 720);
    const auto layout = layout_picture(size.w, size.h, 640, 400, ScaleRule::Sharp, true);
    EXPECT_EQ(layout.picture.w, 1280);
    EXPECT_EQ(layout.picture.h, 960);
}

TEST(PictureLayout, WindowPixelsLeadBackToEmulatedPixels) {
    const auto layout = layout_picture(960, 720, 320, 200, ScaleRule::Integer);  // 3 x 3 at y 60
    int x = -1, y = -1;
    ASSERT_TRUE(platform::frame_pixel_at(layout, 320, 200, 0, 60, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    ASSERT_TRUE(platform::frame_pixel_at(layout, 320, 200, 959, 659, x, y));
    EXPECT_EQ(x, 319);
    EXPECT_EQ(y, 199);
    ASSERT_TRUE(platform::frame_pixel_at(layout, 320, 200, 3 * 40 + 2, 60 + 3 * 26, x, y));
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 26);
    EXPECT_FALSE(platform::frame_pixel_at(layout, 320, 200, 10, 59, x, y));   // the bar above
    EXPECT_FALSE(platform::frame_pixel_at(layout, 320, 200, 10, 660, x, y));  // the bar below

    // The sharp 4:3 picture: 960 x 720 for 320 x 200, 3.6 output rows an emulated row.
    const auto sharp = layout_picture(960, 720, 320, 200, ScaleRule::Sharp);
    ASSERT_TRUE(platform::frame_pixel_at(sharp, 320, 200, 959, 719, x, y));
    EXPECT_EQ(x, 319);
    EXPECT_EQ(y, 199);
    ASSERT_TRUE(platform::frame_pixel_at(sharp, 320, 200, 3 * 40 + 1, 36 * 26 / 10 + 1, x, y));
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 26);
}

// The window starts at the wanted scale, or the largest that fits the room with the decorations.
TEST(PictureLayout, TheStartScaleIsTheLargestThatFits) {
    const struct {
        int wanted, room_w, room_h, border_w, border_h, scale;
    } cases[] = {
        {4, 1920, 1080, 0, 0, 4},  // 1280 x 980 fits
        {4, 1280, 1024, 0, 0, 4},  // exactly as wide
        {4, 1366, 768, 0, 0, 3},   // 960 x 740
        {4, 1366, 768, 2, 26, 3},  // with a title bar: 766 of 768
        {4, 1366, 768, 2, 40, 2},  // a taller one leaves 640 x 500
        {9, 1920, 1080, 0, 0, 4},  // 1280 x 980: five would be 1600 x 1220
        {4, 300, 200, 0, 0, 1},    // nothing fits: the smallest
        {0, 1920, 1080, 0, 0, 1},  // at least one
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            platform::fitting_scale(c.wanted, c.room_w, c.room_h, c.border_w, c.border_h, true),
            c.scale)
            << c.wanted << " in " << c.room_w << "x" << c.room_h;
    }
}

// While the line is hidden a notice goes into the room around the picture: under it, over it,
// at the foot of a wide side bar, or nowhere.
TEST(PictureLayout, ANoticeGoesIntoTheRoomOutsideThePicture) {
    using platform::PixelRect;
    const struct {
        int out_w, out_h;
        PixelRect band;
    } cases[] = {
        {1280, 1024, {0, 992, 1280, 20}},     // 32 rows under the picture
        {1280, 980, {}},                      // 10 over and under: no room
        {1920, 1080, {1680, 1060, 240, 20}},  // the right bar, 30 columns wide
        {1700, 1080, {1570, 1060, 130, 20}},  // 16 columns just fit
        {1560, 1080, {}},                     // 60 pixels do not hold them
        {1000, 1000, {0, 875, 1000, 20}},
    };
    for (const auto& c : cases) {
        const auto layout = layout_picture(c.out_w, c.out_h, 320, 200, ScaleRule::Sharp, false);
        const platform::NoticePlace place = platform::notice_place(layout, c.out_w, c.out_h);
        EXPECT_EQ(place.band, c.band) << c.out_w << "x" << c.out_h;
        EXPECT_EQ(place.scale > 0, c.band.w > 0) << c.out_w << "x" << c.out_h;
    }
}

}  // namespace
