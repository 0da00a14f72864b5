// Description files: reading 256 lines whatever their line ends, the starter copy for a palette
// without descriptions, Esc there, and rewriting that never loses the old file.
#include "files/descriptions.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "platform/dos/dos.hpp"
#include "platform/dos/machine.hpp"
#include "platform/host/headless_host.hpp"
#include "platform/pc/run_time_error.hpp"
#include "state/program_state.hpp"
#include "tests/support/temp_directory.hpp"
#include "tests/support/test_pc.hpp"

namespace {

using platform::ErrorCode;
using platform::RunTimeError;
using testing_support::TestPc;

std::string numbered_lines(int count, const std::string& end) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "Colour " + std::to_string(i) + end;
    return text;
}

// The palette file the task picked, in the start directory C:\GAME.
void pick_palette(const TestPc& pc) {
    pc.write_file("HILLS.PRC", std::vector<std::uint8_t>(1000, 9));
    state::shell().palette_path = "C:\\GAME\\HILLS.PRC";
}

ErrorCode prepare_error() {
    try {
        files::prepare_descriptions();
    } catch (const RunTimeError& e) {
        return e.code();
    }
    ADD_FAILURE() << "no run-time error";
    return ErrorCode::IllegalFunctionCall;
}

TEST(Descriptions, ReadsTheFirst256LinesAndRewritesExactly256) {
    TestPc pc("", "GAME");
    pick_palette(pc);
    pc.write_text("HILLS.CDT", numbered_lines(300, "\r\n"));
    ASSERT_TRUE(files::prepare_descriptions());
    EXPECT_EQ(state::palettes().description_path, "C:\\GAME\\HILLS.CDT");
    EXPECT_EQ(state::palettes().colour_descriptions[0], "Colour 0");
    EXPECT_EQ(state::palettes().colour_descriptions[255], "Colour 255");
    files::write_descriptions();
    EXPECT_EQ(pc.read_text("HILLS.CDT"), numbered_lines(256, "\r\n"));
}

TEST(Descriptions, CrOnlyLinesAndLooseLineFeeds) {
    TestPc pc("", "GAME");
    pick_palette(pc);
    // A LF right after a CR ends the line with it; any other LF is text.
    pc.write_text("HILLS.CDT", "Dawn\nsky\r" + numbered_lines(255, "\r"));
    ASSERT_TRUE(files::prepare_descriptions());
    EXPECT_EQ(state::palettes().colour_descriptions[0], "Dawn\nsky");
    EXPECT_EQ(state::palettes().colour_descriptions[255], "Colour 254");
    files::write_descriptions();
    EXPECT_EQ(pc.read_text("HILLS.CDT"), "Dawn\nsky\r\n" + numbered_lines(255, "\r\n"));
}

TEST(Descriptions, TooFewLinesIsInputPastEndOfFile) {
    TestPc pc("", "GAME");
    pick_palette(pc);
    pc.write_text("HILLS.CDT", numbered_lines(255, "\r\n"));
    EXPECT_EQ(prepare_error(), ErrorCode::InputPastEndOfFile);
    // Line feeds alone end no line: 300 of them are one line.
    platform::close_all_files();
    pc.write_text("HILLS.CDT", numbered_lines(300, "\n"));
    EXPECT_EQ(prepare_error(), ErrorCode::InputPastEndOfFile);
}

class StarterCopy : public ::testing::TestWithParam<bool> {};

TEST_P(StarterCopy, NewDescriptionFileIsAnExactCopyOfTheStarter) {
    const bool empty_one_there = GetParam();
    // Selector: 0 root, 1 parent, 2 STARTER.CDT.
    TestPc pc("Down Down Enter", "GAME");
    pick_palette(pc);
    const std::string starter = numbered_lines(256, "\r\n") + "trailing notes\r\n";
    pc.write_text("STARTER.CDT", starter);
    if (empty_one_there) pc.write_text("HILLS.CDT", "");
    ASSERT_TRUE(files::prepare_descriptions());
    EXPECT_EQ(state::palettes().starter_path, "C:\\GAME\\STARTER.CDT");
    EXPECT_EQ(pc.read_text("HILLS.CDT"), starter);
    EXPECT_EQ(state::palettes().colour_descriptions[17], "Colour 17");
    EXPECT_EQ(state::selector().wanted_extension, "CDT");
}

INSTANTIATE_TEST_SUITE_P(MissingOrEmpty, StarterCopy, ::testing::Bool());

TEST(Descriptions, EscInTheStarterSelectionLeavesNoDescriptionFile) {
    TestPc pc("Esc Esc", "GAME");
    pick_palette(pc);
    pc.write_text("STARTER.CDT", numbered_lines(256, "\r\n"));
    EXPECT_FALSE(files::prepare_descriptions());
    EXPECT_FALSE(pc.exists("HILLS.CDT"));
    // An empty one is removed as well, and the next try offers the starters again.
    pc.write_text("HILLS.CDT", "");
    EXPECT_FALSE(files::prepare_descriptions());
    EXPECT_FALSE(pc.exists("HILLS.CDT"));
}

TEST(Descriptions, FailedCopyIsFileNotFound) {
    // A directory named like a starter is offered as a file too; copying it makes nothing.
    TestPc pc("Down Down Enter", "GAME");
    pick_palette(pc);
    std::filesystem::create_directories(pc.start_dir / "ODD.CDT");
    EXPECT_EQ(prepare_error(), ErrorCode::FileNotFound);
    EXPECT_FALSE(pc.exists("HILLS.CDT"));
}

// A PC whose program comes with a data folder beside drive C: (as an installed one does), holding
// its starter description file; the notices of the host kept.
class PcWithDataFolder {
  public:
    PcWithDataFolder(const std::string& script, bool with_starter)
        : host_(platform::parse_key_script(script), temp_.path(), &notices) {
        drive = temp_.path() / "drive";
        std::filesystem::create_directories(drive / "GAME");
        const std::filesystem::path data = temp_.path() / "data";
        std::filesystem::create_directories(data);
        if (with_starter) std::ofstream(data / "starter.cdt", std::ios::binary) << kShipped;
        platform::MachineConfig config;
        config.drive_root = drive;
        config.start_dir = drive / "GAME";
        config.data_dir = data;
        machine_ = std::make_unique<platform::Machine>(host_, config);
        platform::install_machine(machine_.get());
        state::reset_state();
    }
    ~PcWithDataFolder() { platform::install_machine(nullptr); }

    void write(const std::string& relative, const std::string& text) const {
        std::ofstream(drive / relative, std::ios::binary) << text;
    }
    std::string read(const std::string& relative) const {
        std::ifstream in(drive / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    const platform::HeadlessHost& host() const { return host_; }

    static inline const std::string kShipped = numbered_lines(256, "\r\n");
    std::filesystem::path drive;
    std::ostringstream notices;

  private:
    testing_support::TempDirectory temp_{"vgapal-data-folder"};
    platform::HeadlessHost host_;
    std::unique_ptr<platform::Machine> machine_;
};

// A palette whose folder holds no description file at all: the starter selection lists that
// folder, as every selection does, and the notice and the information line say that D lists the
// program's own starter on its data drive D:, highlighted, so Enter takes it. The folder the user
// was in stays the current one, and ".. (PREV DIR)" at D:\ lists it again.
TEST(Descriptions, AFolderWithoutDescriptionFilesHasTheProgramsStarterOneKeyAway) {
    for (const char* script : {"\"D\" Enter", "\"d\" Enter"}) {
        SCOPED_TRACE(script);
        PcWithDataFolder pc(script, true);
        pc.write("GAME/FOO.PRC", std::string(768, 'p'));
        state::shell().palette_path = "C:\\GAME\\FOO.PRC";
        ASSERT_TRUE(files::prepare_descriptions());
        EXPECT_EQ(state::palettes().starter_path, "D:\\STARTER.CDT");
        EXPECT_EQ(pc.read("GAME/FOO.CDT"), PcWithDataFolder::kShipped);
        EXPECT_EQ(state::palettes().colour_descriptions[255], "Colour 255");
        EXPECT_EQ(platform::current_directory(), "C:\\GAME");
        EXPECT_NE(pc.notices.str().find("vgapal: None here: D lists vgapal's D:\\STARTER.CDT\n"
                                        "vgapal: Wrote C:\\GAME\\FOO.CDT\n"),
                  std::string::npos)
            << pc.notices.str();
    }
    {
        // The first listing is the palette's folder, and the line names the key.
        PcWithDataFolder pc("Down \"D\" Up Enter Esc", true);
        pc.write("GAME/FOO.PRC", std::string(768, 'p'));
        state::shell().palette_path = "C:\\GAME\\FOO.PRC";
        EXPECT_FALSE(files::prepare_descriptions());
        EXPECT_EQ(state::selector().current_dir_path, "C:\\GAME\\");
        EXPECT_EQ(state::selector().entry_count, 2);
        const std::string line = pc.host().info_line().text();
        EXPECT_NE(line.find("D lists vgapal's starter D:\\STARTER.CDT"), std::string::npos) << line;
    }
    {
        // A starter in a folder below the palette's is reached as ever: the selection does not
        // leave the palette's folder of itself.
        PcWithDataFolder pc("Down Down Enter Down Down Enter", true);
        pc.write("GAME/FOO.PRC", std::string(768, 'p'));
        std::filesystem::create_directories(pc.drive / "GAME" / "MINE");
        pc.write("GAME/MINE/OWN.CDT", numbered_lines(256, "\r\n"));
        state::shell().palette_path = "C:\\GAME\\FOO.PRC";
        ASSERT_TRUE(files::prepare_descriptions());
        EXPECT_EQ(state::palettes().starter_path, "C:\\GAME\\MINE\\OWN.CDT");
        EXPECT_EQ(pc.read("GAME/FOO.CDT"), numbered_lines(256, "\r\n"));
    }
}

// The offer is only for a folder with nothing to pick: a description file there is listed as
// ever, and without a starter of the program's own the notice says where else to look.
TEST(Descriptions, TheStarterOfTheProgramIsOfferedOnlyWhereItIsNeededAndThere) {
    {
        PcWithDataFolder pc("Down Down Enter", true);
        pc.write("GAME/FOO.PRC", std::string(768, 'p'));
        pc.write("GAME/OTHER.CDT", numbered_lines(256, "\r\n"));
        state::shell().palette_path = "C:\\GAME\\FOO.PRC";
        ASSERT_TRUE(files::prepare_descriptions());
        EXPECT_EQ(state::palettes().starter_path, "C:\\GAME\\OTHER.CDT");
        EXPECT_EQ(pc.notices.str(), "vgapal: Wrote C:\\GAME\\FOO.CDT\n");
    }
    {
        PcWithDataFolder pc("Esc", false);
        pc.write("GAME/FOO.PRC", std::string(768, 'p'));
        state::shell().palette_path = "C:\\GAME\\FOO.PRC";
        EXPECT_FALSE(files::prepare_descriptions());
        EXPECT_EQ(state::selector().current_dir_path, "C:\\GAME\\");
        EXPECT_NE(pc.notices.str().find("None here: pick one elsewhere, or Esc skips"),
                  std::string::npos)
            << pc.notices.str();
    }
}

class FullDisk : public ::testing::TestWithParam<platform::FaultPlan> {};

TEST_P(FullDisk, RewriteThatFailsLeavesTheOldFileWhole) {
    TestPc pc("", "GAME");
    pick_palette(pc);
    const std::string old_text = numbered_lines(256, "\r\n");
    pc.write_text("HILLS.CDT", old_text);
    ASSERT_TRUE(files::prepare_descriptions());
    state::palettes().colour_descriptions.fill(std::string(40, 'n'));
    platform::set_fault_plan(GetParam());
    try {
        files::write_descriptions();
        ADD_FAILURE() << "the write did not fail";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.code(), ErrorCode::DiskFull);
    }
    platform::discard_open_files();  // as the top level does after the error
    platform::set_fault_plan({});
    EXPECT_EQ(pc.read_text("HILLS.CDT"), old_text);
}

INSTANTIATE_TEST_SUITE_P(Plans, FullDisk,
                         ::testing::Values(platform::FaultPlan{-1, true},
                                           platform::FaultPlan{3000, false}));

}  // namespace
