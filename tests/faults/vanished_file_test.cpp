// Files that go away between the listing that showed them and the open that wants them: the
// program ends with "File not found" and creates nothing in their place. Files that another comes
// to hide under their DOS name are still the ones written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "background/import.hpp"
#include "files/descriptions.hpp"
#include "files/palette_file.hpp"
#include "platform/dos/dos.hpp"
#include "state/program_state.hpp"
#include "tests/faults/fault_support.hpp"
#include "tests/support/test_pc.hpp"

namespace {

namespace fs = std::filesystem;
using fault_support::error_of;
using fault_support::pattern;
using fault_support::snapshot;
using testing_support::TestPc;

// Lists the current directory as the selector does, so every alias is known to the drive.
void list_directory() {
    const std::string listing = platform::scratch_path("tplrs");
    platform::run_command("dir  >" + listing);
    platform::run_command("del " + listing);
}

struct VanishingCase {
    std::string host_name;  // the file that vanishes
    std::string dos_name;   // how the listing showed it
    std::function<void(const std::string&)> open;
};

TEST(VanishedFile, FileNotFoundAndNothingCreated) {
    const auto read_palette = [](const std::string& path) { files::read_palette_file(path); };
    const auto import_picture = [](const std::string& path) {
        state::shell().import_path = path;
        background::import_background();
    };
    const std::vector<VanishingCase> cases = {
        {"FOO.PRC", "FOO.PRC", read_palette},
        {"My Long Palette.prc", "MYLONG~1.PRC", read_palette},
        {"HILL.PCX", "HILL.PCX", import_picture},
    };
    for (const VanishingCase& c : cases) {
        SCOPED_TRACE(c.host_name);
        TestPc pc;
        pc.write_file(c.host_name, pattern(2000, 5));
        list_directory();
        ASSERT_TRUE(platform::file_exists(c.dos_name));
        fs::remove(pc.start_dir / c.host_name);
        const auto before = snapshot(pc.root);
        const auto error = error_of([&] { c.open(c.dos_name); });
        ASSERT_TRUE(error.has_value());
        EXPECT_STREQ(platform::standard_message(*error), "File not found");
        EXPECT_EQ(snapshot(pc.root), before);
    }
}

// A file that is replaced under the same name between listing and open is the new file.
TEST(VanishedFile, ReplacedFileIsReadAfresh) {
    TestPc pc;
    pc.write_file("FOO.PRC", pattern(768, 1));
    list_directory();
    fs::remove(pc.start_dir / "FOO.PRC");
    pc.write_file("FOO.PRC", pattern(768, 9));
    files::read_palette_file("FOO.PRC");
    const auto expected = pattern(768, 9);
    EXPECT_TRUE(
        std::equal(expected.begin(), expected.end(), state::palettes().working_palette.begin()));
}

// Another host file comes to show under the DOS name of the file being edited (hills.prc open,
// HILLS.PRC made beside it): the save and the description rewrite still go into the files they
// were read from, and the newcomer stays as it is.
TEST(VanishedFile, TheSaveWritesTheFileThatWasRead) {
    TestPc pc;
    pc.write_file("hills.prc", pattern(1000, 1));
    std::string descriptions;
    for (int i = 0; i < 256; ++i) descriptions += "old\r\n";
    pc.write_text("hills.cdt", descriptions);
    list_directory();
    state::shell().palette_path = "HILLS.PRC";
    ASSERT_FALSE(error_of([] { files::read_palette_file("HILLS.PRC"); }));
    ASSERT_FALSE(error_of([] { files::prepare_descriptions(); }));
    const auto other = pattern(2000, 2);
    pc.write_file("HILLS.PRC", other);
    pc.write_text("HILLS.CDT", "other\r\n");
    list_directory();

    state::palettes().working_palette.fill(17);
    state::palettes().colour_descriptions.fill("new");
    EXPECT_FALSE(error_of([] { files::write_palette_file("HILLS.PRC"); }));
    EXPECT_FALSE(error_of(files::write_descriptions));
    // A second rewrite goes to the same file as the first.
    EXPECT_FALSE(error_of(files::write_descriptions));

    const auto saved = pc.read_file("hills.prc");
    ASSERT_EQ(saved.size(), 1000u);
    EXPECT_TRUE(std::all_of(saved.end() - 768, saved.end(), [](auto b) { return b == 17; }));
    EXPECT_EQ(pc.read_file("HILLS.PRC"), other);
    EXPECT_EQ(pc.read_text("hills.cdt").substr(0, 5), "new\r\n");
    EXPECT_EQ(pc.read_text("HILLS.CDT"), "other\r\n");
}

}  // namespace
