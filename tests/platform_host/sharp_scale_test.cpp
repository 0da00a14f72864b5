// Sharp scaling: at the sizes users run the window at, every emulated pixel of both screens takes
// the same number of output pixels to within one, none vanishes, and only the output pixels where
// two emulated pixels meet mix them.
#include "platform/host/sharp_scale.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "platform/host/picture_layout.hpp"

namespace {

// A frame of black and white columns and rows in a checkerboard, so that every emulated pixel
// differs from each of its neighbours.
platform::Frame checkerboard(int w, int h) {
    platform::Frame frame;
    frame.width = w;
    frame.height = h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint8_t v = (x + y) % 2 == 0 ? 0 : 255;
            frame.rgb.insert(frame.rgb.end(), {v, v, v});
        }
    }
    return frame;
}

// How many output pixels along a line of `values` belong to each emulated pixel: a pixel closer
// to the next emulated pixel's colour than to the current one's starts the next (a mix exactly
// halfway stays with the current one). Every value counts towards some pixel; the caller checks
// the number of pixels and their sizes.
std::vector<int> sizes_along(const std::vector<int>& values, int first_colour) {
    std::vector<int> sizes{0};
    int colour = first_colour;
    for (const int v : values) {
        if (std::abs(v - colour) > std::abs(v - (255 - colour))) {
            colour = 255 - colour;
            sizes.push_back(0);
        }
        ++sizes.back();
    }
    return sizes;
}

struct SizeCase {
    int window_w, window_h;
    int frame_w, frame_h;
};

TEST(SharpScale, EveryPixelTheSameSizeToWithinOneOutputPixel) {
    const SizeCase cases[] = {
        {960, 720, 320, 200},   {960, 720, 640, 400},   {1280, 960, 320, 200},
        {1280, 960, 640, 400},  {1366, 768, 320, 200},  {1366, 768, 640, 400},
        {1920, 1080, 320, 200}, {1920, 1080, 640, 400}, {700, 500, 320, 200},
    };
    for (const SizeCase& c : cases) {
        const std::string name = std::to_string(c.window_w) + "x" + std::to_string(c.window_h) +
                                 " " + std::to_string(c.frame_w) + "x" + std::to_string(c.frame_h);
        const auto layout = platform::layout_picture(c.window_w, c.window_h, c.frame_w, c.frame_h,
                                                     platform::ScaleRule::Sharp);
        platform::Frame out;
        platform::sharp_scale(checkerboard(c.frame_w, c.frame_h), layout.factor_x, layout.factor_y,
                              layout.picture.w, layout.picture.h, out);
        ASSERT_EQ(out.width, layout.picture.w) << name;
        ASSERT_EQ(out.height, layout.picture.h) << name;
        // The picture is 4:3 to within a pixel.
        EXPECT_LE(std::abs(out.width * 3 - out.height * 4), 4) << name;

        std::vector<int> row, column;
        for (int x = 0; x < out.width; ++x) row.push_back(out.rgb[3 * static_cast<std::size_t>(x)]);
        for (int y = 0; y < out.height; ++y)
            column.push_back(out.rgb[3 * static_cast<std::size_t>(y) * out.width]);
        for (const auto& [values, count, wanted] :
             {std::tuple{row, c.frame_w, out.width}, std::tuple{column, c.frame_h, out.height}}) {
            const std::vector<int> sizes = sizes_along(values, 0);
            ASSERT_EQ(static_cast<int>(sizes.size()), count) << name;
            const auto [smallest, largest] = std::minmax_element(sizes.begin(), sizes.end());
            EXPECT_GE(*smallest, 1) << name;
            EXPECT_LE(*largest - *smallest, 1) << name;
            // Mixed output pixels only where two emulated pixels meet, never more than two in a
            // row (from two whole-number steps up; at one linear filtering does all the work).
            int run = 0, longest_run = 0;
            for (const int v : values) {
                run = v != 0 && v != 255 ? run + 1 : 0;
                longest_run = std::max(longest_run, run);
            }
            if (wanted >= 2 * count) {
                EXPECT_LE(longest_run, 2) << name;
            }
        }
    }
}

TEST(SharpScale, WholeNumberSizesAreCopiedBlockForBlock) {
    platform::Frame frame;
    frame.width = 2;
    frame.height = 1;
    frame.rgb = {10, 20, 30, 40, 50, 60};
    platform::Frame out;
    platform::sharp_scale(frame, 3, 2, 6, 2, out);
    const std::vector<std::uint8_t> expected = {10, 20, 30, 10, 20, 30, 10, 20, 30,
                                                40, 50, 60, 40, 50, 60, 40, 50, 60};
    EXPECT_EQ(std::vector<std::uint8_t>(out.rgb.begin(), out.rgb.begin() + 18), expected);
    EXPECT_EQ(std::vector<std::uint8_t>(out.rgb.begin() + 18, out.rgb.end()), expected);
}

// A frame of noise, so that every output pixel depends on which frame pixels it reads.
platform::Frame noise(int w, int h, unsigned seed) {
    platform::Frame frame;
    frame.width = w;
    frame.height = h;
    frame.rgb.resize(static_cast<std::size_t>(w) * h * 3);
    for (auto& byte : frame.rgb) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(seed >> 16);
    }
    return frame;
}

// Scaling again only the output pixels a change reaches gives the picture of the changed frame,
// at sizes whole numbers fill and at sizes they do not: the window draws frames so.
TEST(SharpScale, APartScaledAgainIsThePictureOfTheChangedFrame) {
    const SizeCase cases[] = {
        {1280, 960, 320, 200},
        {1000, 750, 320, 200},
        {997, 748, 640, 400},
        {700, 500, 320, 200},
    };
    const platform::PixelRect changes[] = {{0, 0, 16, 8}, {37, 91, 20, 9}, {300, 190, 20, 10}};
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.window_w) + "x" + std::to_string(c.window_h));
        const auto layout = platform::layout_picture(c.window_w, c.window_h, c.frame_w, c.frame_h,
                                                     platform::ScaleRule::Sharp);
        const platform::PixelRect& p = layout.picture;
        const platform::SharpScaler scaler(c.frame_w, c.frame_h, layout.factor_x, layout.factor_y,
                                           p.w, p.h);
        platform::Frame before = noise(c.frame_w, c.frame_h, 1);
        platform::Frame picture;
        platform::sharp_scale(before, layout.factor_x, layout.factor_y, p.w, p.h, picture);
        for (const platform::PixelRect& change : changes) {
            platform::Frame after = before;
            const platform::Frame patch = noise(change.w, change.h, 7);
            for (int y = 0; y < change.h; ++y) {
                std::copy_n(patch.rgb.begin() + 3 * y * change.w, 3 * change.w,
                            after.rgb.begin() + 3 * ((change.y + y) * c.frame_w + change.x));
            }
            scaler.scale(after, scaler.reach(change), picture);
            platform::Frame whole;
            platform::sharp_scale(after, layout.factor_x, layout.factor_y, p.w, p.h, whole);
            EXPECT_EQ(picture.rgb, whole.rgb);
            // The reach is no more than the changed pixels and their neighbours take.
            const platform::PixelRect reach = scaler.reach(change);
            EXPECT_LE(reach.w, (change.w + 2) * p.w / c.frame_w + 2);
            EXPECT_LE(reach.h, (change.h + 2) * p.h / c.frame_h + 2);
            before = after;
        }
    }
}

// Into 32-bit pixels: each channel at its shift, the fixed bits set, nothing written outside the
// bounds, the picture's origin where the buffer says.
TEST(SharpScale, IntoThirtyTwoBitPixelsAtTheirShiftsAndWithinTheirBounds) {
    const platform::Frame frame = noise(4, 2, 3);
    platform::Frame rgb;
    platform::sharp_scale(frame, 2, 2, 10, 5, rgb);
    std::vector<std::uint32_t> buffer(16 * 8, 0xDEADBEEF);
    platform::Pixels32 pixels;
    pixels.pixels = buffer.data();
    pixels.pitch = 16;
    pixels.bounds = {0, 0, 16, 8};
    pixels.red_shift = 0;
    pixels.green_shift = 8;
    pixels.blue_shift = 16;
    pixels.fixed = 0xFF000000u;
    platform::Pixels32 picture = pixels.shifted(3, 2);  // the picture's (0, 0) at (3, 2)
    picture.bounds = {0, 0, 10, 4};                     // its last row left out
    const platform::SharpScaler scaler(4, 2, 2, 2, 10, 5);
    scaler.scale(frame, {0, 0, 10, 5}, picture);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            const std::uint32_t got = buffer[static_cast<std::size_t>(y) * 16 + x];
            const int px = x - 3, py = y - 2;
            if (px < 0 || py < 0 || px >= 10 || py >= 4) {
                EXPECT_EQ(got, 0xDEADBEEF) << x << "," << y;
                continue;
            }
            const std::uint8_t* want = rgb.rgb.data() + 3 * (py * 10 + px);
            EXPECT_EQ(got, 0xFF000000u | want[0] | want[1] << 8 | want[2] << 16) << x << "," << y;
        }
    }
}

}  // namespace
