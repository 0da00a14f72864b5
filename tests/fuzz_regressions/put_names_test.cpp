// Inputs the fuzzers found for palette put --names, each kept as a case that must hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interchange/description_names.hpp"
#include "interchange/source_palette.hpp"

namespace {

// A GIMP palette naming a colour "♪ note": the note is the symbol of code 13, a CR, which once went
// into the description file as it stands and split its line in two, so every later description
// moved down a line and the file had 257 lines.
TEST(FuzzRegressionPutNames, TheSymbolOfACarriageReturnKeepsTheLinesInPlace) {
    const std::string gpl =
        "GIMP Palette\nName: names\n#\n0 255 0\t\xe2\x98\xba\xe2\x98\xbb\n"
        "1 254 7\t\xe2\x99\xaa note\n2 253 14\t\xe2\x97\x99 bar\n3 252 21\tend \xe2\x99\xaa\n";
    const interchange::SourcePalette source = interchange::read_source_palette(
        "x.gpl", std::vector<std::uint8_t>(gpl.begin(), gpl.end()));
    const std::vector<std::uint8_t> file =
        interchange::descriptions_with_names(source.eight.names, std::nullopt);
    const std::vector<std::string> lines = interchange::description_lines(file);
    ASSERT_EQ(lines.size(), 256u);
    const auto fitted = [](const std::string& text) {
        return text + std::string(40 - text.size(), ' ');
    };
    EXPECT_EQ(lines[0], fitted("\x01\x02"));
    EXPECT_EQ(lines[1], fitted("? note"));
    EXPECT_EQ(lines[2], fitted("\x0a bar"));  // a LF inside a line is part of its text
    EXPECT_EQ(lines[3], fitted("end ?"));
    EXPECT_EQ(lines[4], fitted(""));
}

}  // namespace
