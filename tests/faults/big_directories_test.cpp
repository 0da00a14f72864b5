// Directories far beyond what the program was made for: ten thousand entries, a path longer than
// a DOS path can be (listed, and with a starter description copied in it), and host names that
// are UTF-8 or not text at all.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/descriptions.hpp"
#include "files/file_selector.hpp"
#include "files/palette_file.hpp"
#include "files/selector_layout.hpp"
#include "platform/dos/dos.hpp"
#include "state/program_state.hpp"
#include "tests/faults/fault_support.hpp"
#include "tests/support/test_pc.hpp"
#include "tests/support/time_limit.hpp"

namespace {

namespace fs = std::filesystem;
using fault_support::pattern;
using testing_support::TestPc;

// Characters of text row `row`, columns `column` .. `column + length - 1`, of the text screen.
std::string screen_text(TestPc& pc, int row, int column, std::size_t length) {
    const auto memory = pc.machine().vga.memory();
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += static_cast<char>(memory[((row - 1) * 80 + column - 1 + static_cast<int>(i)) * 2]);
    }
    return text;
}

TEST(BigDirectories, TenThousandEntriesListQuicklyAndShowEighty) {
    TestPc pc("Esc");
    for (int i = 0; i < 10000; ++i) {
        const std::string number = std::to_string(i);
        // Short names and long ones that need numbered aliases, palettes and other files.
        const std::string name =
            i % 2 ? "P" + number + ".PRC" : "a long palette name " + number + ".prc";
        std::ofstream(pc.start_dir / (i % 5 == 4 ? "X" + number + ".TXT" : name)) << "x";
    }
    state::selector().wanted_extension = "PRC";
    const auto start = std::chrono::steady_clock::now();
    files::select_file();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took.count(), 2.0 * testing_support::kSlowdown);
    EXPECT_EQ(state::last_key(), 27);
    EXPECT_EQ(state::selector().entry_count, 80);
    EXPECT_FALSE(state::selector().file_list[79].empty());
    EXPECT_FALSE(state::selector().file_list[80].empty());  // the overflow slot
    const files::TextPosition last = files::entry_position(79);
    EXPECT_EQ(screen_text(pc, last.row, last.column, state::selector().file_list[79].size()),
              state::selector().file_list[79]);
}

TEST(BigDirectories, PathLongerThanTheTitleLineShowsItsEnd) {
    std::string relative;
    for (int level = 0; level < 10; ++level) relative += "LEVEL" + std::to_string(level) + "XX/";
    relative.pop_back();
    TestPc pc("Esc", relative);
    pc.write_file("FOO.PRC", pattern(768, 1));
    state::selector().wanted_extension = "PRC";
    files::select_file();
    ASSERT_GE(state::selector().current_dir_path.size(), 79u);
    EXPECT_EQ(state::selector().file_list[2], "FOO.PRC");
    const std::string tail =
        state::selector().current_dir_path.substr(state::selector().current_dir_path.size() - 40);
    EXPECT_NE(screen_text(pc, 1, 1, 80).find(tail), std::string::npos);
}

// Every file is listed whatever the bytes of its host name: UTF-8 names in code page 437, and
// names that are not UTF-8 (a Latin-1 name from an old archive) or hold a character the code page
// lacks under ~N aliases, with '_' for what has no code page 437 form. Each alias leads back to
// its own file, which is read, saved, and given a description file of its own host name.
TEST(BigDirectories, EveryNameIsListedAndOpenedUtf8InCodePage437OthersUnderAliases) {
    TestPc pc("Esc");
    pc.write_file("caf\xC3\xA9.prc", pattern(768, 1));  // é is 0x82 in code page 437, É 0x90
    pc.write_file("caf\xE9.prc", pattern(768, 2));      // Latin-1
    pc.write_file("\xFF\xFE.prc", pattern(768, 3));
    pc.write_file("half\xC3.prc", pattern(768, 4));
    pc.write_file("\xE2\x82\xAC.prc", pattern(768, 5));  // the euro sign, not in code page 437
    pc.write_file("plain.prc", pattern(768, 6));
    state::selector().wanted_extension = "PRC";
    files::select_file();
    struct Listed {
        const char* alias;
        const char* host_name;
        int pattern;
    };
    // In the listing's order: by the bytes of the names, '_' (0x5F) before 0x90 and '~'.
    const std::vector<Listed> listed = {
        {"CAF_~1.PRC", "caf\xE9.prc", 2},   {"CAF\x90.PRC", "caf\xC3\xA9.prc", 1},
        {"HALF_~1.PRC", "half\xC3.prc", 4}, {"PLAIN.PRC", "plain.prc", 6},
        {"__~1.PRC", "\xFF\xFE.prc", 3},    {"_~1.PRC", "\xE2\x82\xAC.prc", 5},
    };
    ASSERT_EQ(state::selector().entry_count, static_cast<int>(listed.size()) + 2);
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const Listed& entry = listed[i];
        SCOPED_TRACE(entry.alias);
        EXPECT_EQ(state::selector().file_list[i + 2], entry.alias);
        EXPECT_EQ(platform::host_path_of(entry.alias).filename().string(), entry.host_name);
        files::read_palette_file(entry.alias);
        const auto expected = pattern(768, entry.pattern);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(),
                               state::palettes().working_palette.begin()));
    }
    // The Latin-1 palette saved, and its description file beside it under its own name.
    files::read_palette_file("CAF_~1.PRC");
    state::palettes().working_palette.fill(7);
    files::write_palette_file("CAF_~1.PRC");
    EXPECT_EQ(pc.read_file("caf\xE9.prc"), std::vector<std::uint8_t>(768, 7));
    EXPECT_EQ(pc.read_file("caf\xC3\xA9.prc"), pattern(768, 1));
    pc.write_text("STARTER.CDT", std::string(256 * 2, '\r'));
    platform::run_command("COPY STARTER.CDT CAF_~1.CDT > NUL");
    EXPECT_TRUE(pc.exists("caf\xE9.cdt"));
    EXPECT_TRUE(platform::file_exists("CAF_~1.CDT"));
}

// A palette ten folders down, whose full DOS path makes a copy command line longer than the
// interpreter takes: the starter description file is copied all the same, from the same folder
// or from the one above it.
TEST(BigDirectories, TheStarterCopyWorksAtAnyDepth) {
    std::string relative;
    for (int level = 0; level < 10; ++level) relative += "LEVEL" + std::to_string(level) + "XX/";
    relative.pop_back();
    struct Case {
        std::string keys;     // the starter selection
        std::string starter;  // where the starter lies, from the palette's folder
    };
    const std::vector<Case> cases = {
        {"Down Down Enter", "STARTER.CDT"},
        {"Down Enter Down Down Down Enter", "../STARTER.CDT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.starter);
        TestPc pc(c.keys, relative);
        pc.write_file("FOO.PRC", pattern(768, 1));
        std::string starter;
        for (int i = 0; i < 256; ++i) starter += "colour " + std::to_string(i) + "\r\n";
        pc.write_text(c.starter, starter);
        const std::string folder = platform::current_directory();
        ASSERT_GT(2 * folder.size(), 124u);
        state::shell().palette_path = folder + "\\FOO.PRC";
        const auto error = fault_support::error_of([] { files::prepare_descriptions(); });
        ASSERT_FALSE(error.has_value()) << platform::standard_message(*error);
        EXPECT_EQ(pc.read_text("FOO.CDT"), starter);
        EXPECT_EQ(state::palettes().colour_descriptions[255], "colour 255");
    }
}

}  // namespace
