// The information line's picture: 8 x 16 cells between margins, each part in its text-mode
// colours, a swatch in its colour register's colour as it is now, text past the last column cut.
#include "platform/host/info_line_image.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>

namespace {

using Rgb = std::array<std::uint8_t, 3>;

Rgb pixel(const platform::Frame& image, int x, int y) {
    const auto at = 3 * (static_cast<std::size_t>(y) * image.width + x);
    return {image.rgb[at], image.rgb[at + 1], image.rgb[at + 2]};
}

std::set<Rgb> cell_colours(const platform::Frame& image, int column) {
    std::set<Rgb> colours;
    for (int y = 2; y < 18; ++y)
        for (int x = 8 * column; x < 8 * column + 8; ++x) colours.insert(pixel(image, x, y));
    return colours;
}

const Rgb kBlack{0, 0, 0};
const Rgb kYellow{255, 255, 85};
const Rgb kBlue{0, 0, 170};

TEST(InfoLineImage, PartsInTheirColoursSwatchesInTheirRegistersColour) {
    std::array<std::uint8_t, 768> registers{};
    registers[3 * 7 + 0] = 60;  // register 7: #F3A2FF (60, 40, 63)
    registers[3 * 7 + 1] = 40;
    registers[3 * 7 + 2] = 63;
    platform::InfoLine line;
    line.add_swatch(7, 2).add("AB", 0x1E).add("   long text past the end");
    const platform::Frame image = platform::info_line_image(line, 6, registers);
    EXPECT_EQ(image.width, 48);
    EXPECT_EQ(image.height, 20);
    EXPECT_EQ(cell_colours(image, 0), (std::set<Rgb>{Rgb{243, 162, 255}}));
    EXPECT_EQ(cell_colours(image, 1), (std::set<Rgb>{Rgb{243, 162, 255}}));
    EXPECT_EQ(cell_colours(image, 2), (std::set<Rgb>{kYellow, kBlue}));  // "A", yellow on blue
    EXPECT_EQ(cell_colours(image, 4), std::set<Rgb>{kBlack});            // a blank
    // The margins stay black, and nothing of the cut text shows past column 6.
    for (int x = 0; x < image.width; ++x) {
        EXPECT_EQ(pixel(image, x, 0), kBlack);
        EXPECT_EQ(pixel(image, x, 19), kBlack);
    }
    EXPECT_EQ(line.text(), "  AB   long text past the end");
}

}  // namespace
