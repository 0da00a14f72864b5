// Reading listing lines: the directory path, file entries, directory entries and the lines that
// give nothing.
#include "files/listing_reader.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using files::read_listing_line;

struct LineCase {
    const char* line;
    const char* wanted;
    std::optional<std::string> path;
    std::optional<std::string> file;
    std::optional<std::string> directory;
};

class ListingLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ListingLineTest, GivesTheSelectorsEntries) {
    const LineCase& c = GetParam();
    const files::ListingLine result = read_listing_line(c.line, c.wanted);
    EXPECT_EQ(result.directory_path, c.path);
    EXPECT_EQ(result.file_entry, c.file);
    EXPECT_EQ(result.directory_entry, c.directory);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ListingLineTest,
    ::testing::Values(
        // A file of the wanted extension; other extensions give nothing.
        LineCase{"FOO      PRC         1,000 12-22-26  9:05a", "PRC", {}, "FOO.PRC", {}},
        LineCase{"LONGNAME PRC           768 12-22-26  9:05a", "PRC", {}, "LONGNAME.PRC", {}},
        LineCase{"FOO      PCX         1,000 12-22-26  9:05a", "PRC", {}, {}, {}},
        // Directories: name, dot, the three extension columns as they are, cut to 12, marker.
        LineCase{"GAME         <DIR>         12-22-26  9:05a", "PRC", {}, {}, "GAME.       <DIR>"},
        LineCase{"SAVES    OLD   <DIR>       12-22-26  9:05a", "PRC", {}, {}, "SAVES.OLD   <DIR>"},
        LineCase{"ABCDEFGH XY    <DIR>       12-22-26  9:05a", "PRC", {}, {}, "ABCDEFGH.XY <DIR>"},
        // A directory whose extension is the wanted one gives both entries.
        LineCase{"ART      PRC   <DIR>       12-22-26  9:05a",
                 "PRC",
                 {},
                 "ART.PRC",
                 "ART.PRC     <DIR>"},
        // "." and ".." are never directory entries.
        LineCase{".            <DIR>         12-22-26  9:05a", "PRC", {}, {}, {}},
        LineCase{"..           <DIR>         12-22-26  9:05a", "PRC", {}, {}, {}},
        // The path: a backslash appended below the root, none at the root.
        LineCase{" Directory of C:\\GAME", "PRC", "C:\\GAME\\", {}, {}},
        LineCase{" Directory of C:\\", "PRC", "C:\\", {}, {}},
        LineCase{" Directory of    C:\\A\\B", "PRC", "C:\\A\\B\\", {}, {}},
        // Headings and totals give nothing; a blank line neither.
        LineCase{" Volume in drive C has no label", "PRC", {}, {}, {}},
        LineCase{"       3 file(s)          2,768 bytes", "PRC", {}, {}, {}},
        LineCase{"", "PRC", {}, {}, {}}));

TEST(DirectoryOf, TakesTheTextAfterThirteenCharactersWherePresent) {
    EXPECT_EQ(files::directory_of(" Directory of C:\\TOOLS"),
              std::optional<std::string>("C:\\TOOLS"));
    EXPECT_EQ(files::directory_of(" Directory of"), std::optional<std::string>(""));
    EXPECT_EQ(files::directory_of("Directory of C:\\"), std::nullopt);
}

}  // namespace
