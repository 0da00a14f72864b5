// The notice's picture: one text row of 8 x 16 cells, the frame's sides in light red on black
// either side of the text in black on cyan, and a long text shortened in the middle of its path.
#include "platform/host/notice_image.hpp"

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

// The colours of the cell at (row, column).
std::set<Rgb> cell_colours(const platform::Frame& image, int row, int column) {
    std::set<Rgb> colours;
    for (int y = 16 * row; y < 16 * row + 16; ++y)
        for (int x = 8 * column; x < 8 * column + 8; ++x) colours.insert(pixel(image, x, y));
    return colours;
}

const Rgb kBlack{0, 0, 0};
const Rgb kCyan{0, 170, 170};
const Rgb kLightRed{255, 85, 85};

TEST(NoticeImage, TextInBlackOnCyanBetweenTheSelectorsLines) {
    const platform::Frame image = platform::notice_image("Saved C:\\A.PRC", 80);
    EXPECT_EQ(image.width, 8 * (14 + 4));  // line, blank, the text, blank, line
    EXPECT_EQ(image.height, 16);
    EXPECT_EQ(cell_colours(image, 0, 0), (std::set<Rgb>{kLightRed, kBlack}));
    EXPECT_EQ(cell_colours(image, 0, 17), (std::set<Rgb>{kLightRed, kBlack}));
    EXPECT_EQ(cell_colours(image, 0, 1), std::set<Rgb>{kCyan});  // the blank before the text
    EXPECT_EQ(cell_colours(image, 0, 2), (std::set<Rgb>{kBlack, kCyan}));  // "S"
    EXPECT_EQ(cell_colours(image, 0, 16), std::set<Rgb>{kCyan});           // the blank after it
}

TEST(NoticeImage, ALongTextKeepsItsEnd) {
    const std::string end = "HILLS.PRC";
    const platform::Frame cut = platform::notice_image("C:\\A\\VERY\\LONG\\PATH\\" + end, 16);
    const platform::Frame expected = platform::notice_image("..." + end, 16);
    EXPECT_EQ(cut.width, 8 * 16);  // 12 characters of text in 16 cells
    EXPECT_EQ(cut.rgb, expected.rgb);
}

TEST(NoticeImage, ALongPathLosesItsMiddleNotItsLabelOrFileName) {
    const struct {
        std::string text;
        std::size_t limit;
        std::string shown;
    } cases[] = {
        {"Printout: /home/user/.local/share/vgapal/printouts/printout-20261222-090507.txt", 52,
         "Printout: /home/user/...printout-20261222-090507.txt"},
        {"Saved C:\\GAMES\\LONGER\\FOLDER\\NAMES\\HILLS.PRC", 30,
         "Saved C:\\GAME...AMES\\HILLS.PRC"},
        {"Wrote C:\\A\\B\\C\\D\\E\\F\\HILLS.PCX (replaced the old file)", 48,
         "Wrote C:\\A\\...\\HILLS.PCX (replaced the old file)"},
        {"Screenshot: /a/very/long/folder/of/screenshots/vgapal-20261222-090507.png (and "
         "-window.png)",
         60, "Screenshot: /...vgapal-20261222-090507.png (and -window.png)"},
        {"Saved C:\\HILLS.PRC", 40, "Saved C:\\HILLS.PRC"},  // short enough: as it is
    };
    for (const auto& c : cases) {
        const std::string shown = platform::shorten_notice(c.text, c.limit);
        EXPECT_EQ(shown, c.shown) << c.text;
        EXPECT_LE(shown.size(), c.limit) << c.text;
    }
}

}  // namespace
