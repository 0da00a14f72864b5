// Inputs the fuzzers found for the palettes of the commands, each kept as a case that must hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interchange/file_formats.hpp"
#include "interchange/source_palette.hpp"

namespace {

// An ACT palette is 768 bytes of levels. One whose first colours are red 98, green 115, blue 42
// and a red of 222 begins as a DZV background's header does, and palette get once wrote such a
// palette to x.act that palette put and info then took for a background ("holds no palette").
TEST(FuzzRegressionPaletteSources, AnActPaletteWhoseColoursSpellASignatureReadsBack) {
    const std::vector<std::vector<std::uint8_t>> first_levels = {
        {0x62, 0x73, 0x2A, 0xDE},                       // a DZV background's header
        {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'},  // a PNG picture's signature
        {'J', 'A', 'S', 'C', '-', 'P', 'A', 'L'},       // a JASC-PAL palette's first line
    };
    for (const auto& first : first_levels) {
        interchange::SourcePalette source;
        source.levels = interchange::SourcePalette::Levels::Eight;
        for (std::size_t i = 0; i < 256; ++i) {
            const auto level = [&](std::size_t k) {
                return 3 * i + k < first.size() ? first[3 * i + k]
                                                : static_cast<std::uint8_t>((3 * i + k) * 5);
            };
            source.eight.colours.push_back({level(0), level(1), level(2)});
        }
        const std::vector<std::uint8_t> act =
            interchange::encode_palette(source, *interchange::palette_format_named("act"), "x", {});
        ASSERT_EQ(act.size(), 768u);
        ASSERT_TRUE(std::equal(first.begin(), first.end(), act.begin()));
        const interchange::SourcePalette back = interchange::read_source_palette("x.act", act);
        EXPECT_EQ(back.kind, "ACT palette");
        EXPECT_EQ(back.eight.colours, source.eight.colours);
    }
}

}  // namespace
