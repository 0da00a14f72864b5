// The file selector over a real drive: walking into directories, the navigation entries, Esc, the
// screen it draws and the entry cap. Keys come from the test PC's key script.
#include "files/file_selector.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "files/selector_layout.hpp"
#include "platform/dos/dos.hpp"
#include "platform/dos/dos_drive.hpp"
#include "state/program_state.hpp"
#include "tests/support/test_pc.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::TestPc;

// A game folder: palettes, a picture, a subdirectory and a directory named like a palette.
void make_game_tree(const TestPc& pc) {
    pc.write_on_drive("GAME/FOO.PRC", std::string(768, 'f'));
    pc.write_on_drive("GAME/BAR.PRC", std::string(768, 'b'));
    pc.write_on_drive("GAME/PIC.PCX", "x");
    pc.write_on_drive("GAME/SUB/INNER.PRC", std::string(768, 'i'));
    fs::create_directories(pc.root / "GAME" / "ART.PRC");
    pc.write_on_drive("ROOT.PRC", std::string(768, 'r'));
}

void select(const char* extension) {
    state::selector().wanted_extension = extension;
    files::select_file();
}

std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

// One text cell of a mode-0 dump: character and attribute.
struct Cell {
    std::uint8_t character;
    std::uint8_t attribute;
};
Cell cell(const std::vector<std::uint8_t>& dump, int row, int column) {
    const std::size_t at = static_cast<std::size_t>(((row - 1) * 80 + column - 1) * 2);
    return {dump.at(at), dump.at(at + 1)};
}
std::string text(const std::vector<std::uint8_t>& dump, int row, int column, std::size_t length) {
    std::string s;
    for (std::size_t i = 0; i < length; ++i)
        s += static_cast<char>(cell(dump, row, column + static_cast<int>(i)).character);
    return s;
}
int attribute(int foreground, int background) {
    return background * 16 + foreground;
}

TEST(FileSelector, ListsFilesAndDirectoriesAndWalksIntoOne) {
    // Entries: 0 root, 1 parent, 2 ART.PRC (file), 3 ART.PRC dir, 4 SUB dir, 5 BAR.PRC, 6 FOO.PRC.
    TestPc pc("Down Down Down Down Enter Down Down Enter", "GAME");
    make_game_tree(pc);
    select("PRC");
    EXPECT_EQ(state::last_key(), 13);
    EXPECT_EQ(state::selector().chosen_name, "INNER.PRC");
    EXPECT_EQ(state::selector().current_dir_path, "C:\\GAME\\SUB\\");
    EXPECT_EQ(platform::current_directory(), "C:\\GAME\\SUB");
}

TEST(FileSelector, DirectoryNamedLikeTheExtensionGivesTwoEntries) {
    TestPc pc("Esc", "GAME");
    make_game_tree(pc);
    select("prc");
    EXPECT_EQ(state::selector().wanted_extension, "PRC");  // upper-cased in place
    ASSERT_EQ(state::selector().entry_count, 7);
    EXPECT_EQ(state::selector().file_list[0], "\\  (ROOT DIR)");
    EXPECT_EQ(state::selector().file_list[1], ".. (PREV DIR)");
    EXPECT_EQ(state::selector().file_list[2], "ART.PRC");
    EXPECT_EQ(state::selector().file_list[3], "ART.PRC     <DIR>");
    EXPECT_EQ(state::selector().file_list[4], "SUB.        <DIR>");
    EXPECT_EQ(state::selector().file_list[5], "BAR.PRC");
    EXPECT_EQ(state::selector().file_list[6], "FOO.PRC");
}

TEST(FileSelector, EnterOnTheDirectoryEntryOfADottedNameMovesIntoIt) {
    TestPc pc("Down Down Down Enter Esc", "GAME");
    make_game_tree(pc);
    select("PRC");
    EXPECT_EQ(state::selector().current_dir_path, "C:\\GAME\\ART.PRC\\");
    EXPECT_EQ(platform::current_directory(), "C:\\GAME\\ART.PRC");
}

TEST(FileSelector, ParentAtTheRootListsTheRootAgain) {
    // GAME -> parent (root) -> parent at the root: still the root; then ROOT.PRC (after GAME dir).
    TestPc pc("Down Enter Down Enter Down Down Down Enter", "GAME");
    make_game_tree(pc);
    select("PRC");
    EXPECT_EQ(state::selector().current_dir_path, "C:\\");
    EXPECT_EQ(state::selector().file_list[2], "GAME.       <DIR>");
    EXPECT_EQ(state::selector().chosen_name, "ROOT.PRC");
    EXPECT_EQ(platform::current_directory(), "C:\\");
}

TEST(FileSelector, RootEntryThenEscKeepsTheMoveAndTheOldChoice) {
    TestPc pc("Enter Esc", "GAME/SUB");
    make_game_tree(pc);
    state::selector().chosen_name = "OLD.PRC";
    select("PRC");
    EXPECT_EQ(state::last_key(), 27);
    EXPECT_EQ(state::selector().chosen_name, "OLD.PRC");
    EXPECT_EQ(state::selector().current_dir_path, "C:\\");
    EXPECT_EQ(platform::current_directory(), "C:\\");
}

TEST(FileSelector, EmptyDirectoryShowsOnlyTheNavigationEntries) {
    TestPc pc("Esc", "EMPTY");
    select("DZV");
    EXPECT_EQ(state::selector().entry_count, 2);
    EXPECT_EQ(state::selector().current_dir_path, "C:\\EMPTY\\");
}

TEST(FileSelector, DrawsFrameTitleHelpAndEntryColours) {
    // Before the first key, then after one Down.
    TestPc pc("dump:first.bin Down dump:second.bin Esc", "GAME");
    make_game_tree(pc);
    select("cdt");
    const auto first = pc.read_file("first.bin");
    const auto second = pc.read_file("second.bin");
    ASSERT_GE(first.size(), 4000u);

    const int frame = attribute(12, 0);
    EXPECT_EQ(cell(first, 1, 1).character, 201);
    EXPECT_EQ(cell(first, 1, 2).character, 205);
    EXPECT_EQ(cell(first, 1, 80).character, 187);
    EXPECT_EQ(cell(first, 1, 80).attribute, frame);
    EXPECT_EQ(cell(first, 2, 1).character, 186);
    EXPECT_EQ(cell(first, 21, 80).character, 186);
    EXPECT_EQ(cell(first, 22, 1).character, 200);
    EXPECT_EQ(cell(first, 22, 2).character, 205);
    EXPECT_EQ(cell(first, 22, 80).character, 188);
    EXPECT_EQ(cell(first, 22, 80).attribute, frame);

    // "C:\GAME\" has 8 characters: column 36, black on cyan.
    EXPECT_EQ(text(first, 1, 36, 8), "C:\\GAME\\");
    EXPECT_EQ(cell(first, 1, 36).attribute, attribute(0, 3));
    EXPECT_EQ(cell(first, 1, 35).character, 205);

    const std::string notice = " Please select a starter color description file ";
    EXPECT_EQ(text(first, 22, 4, notice.size()), notice);
    EXPECT_EQ(cell(first, 22, 4).attribute, attribute(0, 3));

    const std::string help = "Use \x1b\x1a\x18\x19 ARROWS - then press ENTER ";
    EXPECT_EQ(text(first, 24, 22, help.size()), help);
    EXPECT_EQ(cell(first, 24, 22).attribute, attribute(7, 0));

    // Entry 0 highlighted, entry 1 as first drawn; after Down entry 0 is left behind.
    EXPECT_EQ(text(first, 2, 3, 13), "\\  (ROOT DIR)");
    EXPECT_EQ(cell(first, 2, 3).attribute, attribute(7, 4));
    EXPECT_EQ(cell(first, 3, 3).attribute, attribute(7, 0));
    EXPECT_EQ(cell(second, 2, 3).attribute, attribute(3, 0));
    EXPECT_EQ(cell(second, 3, 3).attribute, attribute(7, 4));
    // The highlight is exactly the entry's text.
    EXPECT_EQ(cell(first, 2, 16).attribute, attribute(3, 0));
}

TEST(FileSelector, KeepsAtMostEightyEntriesEvenWhenLinesGiveTwo) {
    // 45 directories named like palettes give 90 entries; 78 fit after the two navigation ones.
    TestPc pc("Esc", "MANY");
    for (int i = 0; i < 45; ++i) {
        const std::string name = std::string(i < 10 ? "D0" : "D") + std::to_string(i) + ".PRC";
        fs::create_directories(pc.start_dir / name);
    }
    select("PRC");
    EXPECT_EQ(state::selector().entry_count, 80);
    EXPECT_EQ(state::selector().file_list[2], "D00.PRC");
    EXPECT_EQ(state::selector().file_list[3], "D00.PRC     <DIR>");
    EXPECT_EQ(state::selector().file_list[78], "D38.PRC");
    EXPECT_EQ(state::selector().file_list[79], "D38.PRC     <DIR>");
    EXPECT_EQ(state::selector().file_list[80],
              "D44.PRC     <DIR>");  // the spare slot took the overflow
}

TEST(FileSelector, LeavesTheUsersDirectoryAsItWas) {
    // A file of the user's named like the listing, in a directory the program may not write.
    TestPc pc("Down Down Enter", "GAME");
    make_game_tree(pc);
    pc.write_text("tplrs", "the user's own notes\n");
    const fs::path game = pc.start_dir;
    const auto before = names_in(game);
    fs::permissions(game, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
    select("PRC");
    fs::permissions(game, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(state::selector().chosen_name, "ART.PRC");
    EXPECT_EQ(names_in(game), before);
    EXPECT_EQ(pc.read_text("tplrs"), "the user's own notes\n");
}

// The file the program was started with is highlighted by the first list that shows it, under
// the name the list gives it; the lists after that start on the first entry again.
TEST(FileSelector, TheStartFileIsHighlightedOnceByTheFirstListThatShowsIt) {
    struct Case {
        const char* host_name;
        const char* chosen;  // what Enter on the first PRC list takes
    };
    const std::vector<Case> cases = {
        {"BAR.PRC", "BAR.PRC"},
        {"My Hill.prc", "MYHILL~1.PRC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host_name);
        // A PCX list first, which does not show the palette; then the PRC list twice.
        TestPc pc("Esc Enter Esc", "GAME");
        make_game_tree(pc);
        pc.write_on_drive(std::string("GAME/") + c.host_name, std::string(768, 'h'));
        pc.machine().drive().set_start_file(c.host_name);
        select("PCX");
        EXPECT_EQ(state::selector().selected_index, 0);
        select("PRC");
        EXPECT_EQ(state::last_key(), 13);
        EXPECT_EQ(state::selector().chosen_name, c.chosen);
        select("PRC");
        EXPECT_EQ(state::selector().selected_index, 0);
        EXPECT_EQ(platform::start_file_path(), "");
    }
}

// Elsewhere than in the start directory a file of the same name is not the start file.
TEST(FileSelector, AFileOfTheStartFilesNameInAnotherFolderIsNotHighlighted) {
    // A PCX list walks up to GAME, whose PRC list then shows an INNER.PRC of its own.
    TestPc pc("Down Enter Esc Esc", "GAME/SUB");
    make_game_tree(pc);
    pc.write_on_drive("GAME/INNER.PRC", std::string(768, 'o'));
    pc.machine().drive().set_start_file("INNER.PRC");
    select("PCX");
    select("PRC");
    EXPECT_EQ(state::selector().current_dir_path, "C:\\GAME\\");
    EXPECT_EQ(state::selector().file_list[7], "INNER.PRC");
    EXPECT_EQ(state::selector().selected_index, 0);
    EXPECT_EQ(platform::start_file_path(), "C:\\GAME\\SUB\\INNER.PRC");
}

}  // namespace
