// The picture's place in the window: the 4:3 fill, whole-number scaling and when it is the
// default, and the way back from a window pixel to an emulated one.
#include "platform/host/picture_layout.hpp"

#include <gtest/gtest.h>

namespace {

using platform::layout_picture;
using platform::ScaleRule;

struct LayoutCase {
    const char* name;
    int out_w, out_h, frame_w, frame_h;
    ScaleRule rule;
    bool integer;
    int x, y, w, h;
};

TEST(PictureLayout, FillsOrScalesByWholeNumbers) {
    const LayoutCase cases[] = {
        // Twice the picture's size or more: whole numbers by default, the shape kept within a
        // quarter (a 320 x 200 pixel is 1.2 times as tall as wide on the monitor).
        {"mode 13, 3x window", 960, 720, 320, 200, ScaleRule::Automatic, true, 0, 60, 960, 600},
        {"mode 13, full 1280x1024", 1280, 1024, 320, 200, ScaleRule::Automatic, true, 0, 12, 1280,
         1000},
        {"mode 13, 1600x1200 exact", 1600, 1200, 320, 200, ScaleRule::Automatic, true, 0, 0, 1600,
         1200},
        {"640x480 mode, 2x", 1280, 960, 640, 480, ScaleRule::Automatic, true, 0, 0, 1280, 960},
        // Less than twice: the 4:3 area fills the window, letterboxed.
        {"text mode, 3x window", 960, 720, 640, 400, ScaleRule::Automatic, false, 0, 0, 960, 720},
        {"wide window", 1000, 600, 640, 400, ScaleRule::Automatic, false, 100, 0, 800, 600},
        // Asked for: whole numbers whenever the picture fits at all.
        {"text mode, 3x window, integer", 960, 720, 640, 400, ScaleRule::Integer, true, 160, 160,
         640, 400},
        {"picture larger than the window", 600, 450, 640, 400, ScaleRule::Integer, false, 0, 0, 600,
         450},
    };
    for (const LayoutCase& c : cases) {
        const auto layout = layout_picture(c.out_w, c.out_h, c.frame_w, c.frame_h, c.rule);
        EXPECT_EQ(layout.integer, c.integer) << c.name;
        EXPECT_EQ(layout.picture.x, c.x) << c.name;
        EXPECT_EQ(layout.picture.y, c.y) << c.name;
        EXPECT_EQ(layout.picture.w, c.w) << c.name;
        EXPECT_EQ(layout.picture.h, c.h) << c.name;
        if (layout.integer) {
            EXPECT_EQ(layout.picture.w, layout.factor_x * c.frame_w) << c.name;
            EXPECT_EQ(layout.picture.h, layout.factor_y * c.frame_h) << c.name;
        }
    }
}

TEST(PictureLayout, WindowPixelsLeadBackToEmulatedPixels) {
    const auto layout = layout_picture(960, 720, 320, 200, ScaleRule::Automatic);  // 3 x 3 at y 60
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
}

}  // namespace
