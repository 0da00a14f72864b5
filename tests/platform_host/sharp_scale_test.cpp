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

}  // namespace
