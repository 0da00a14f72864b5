// The help screen and the screen save around it: the lines shown, the picture and palette put back
// pixel for pixel, the save file kept out of the user's directories.
#include "editor/screen_save.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/current_entry.hpp"
#include "platform/dos/dos.hpp"
#include "platform/dos/machine.hpp"
#include "platform/pc/screen.hpp"
#include "state/program_state.hpp"
#include "tests/editor/editor_fixture.hpp"

namespace editor_test {
namespace {

namespace fs = std::filesystem;

// Searches at every depth and compares names in capitals, so a save file written in small letters
// on the host is found as well. The cast to unsigned char is needed because toupper is undefined
// for negative values, which a plain char can hold.
bool any_velkor_under(const fs::path& root) {
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string name = entry.path().filename().string();
        for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (name == "VELKOR.VID") return true;
    }
    return false;
}

TEST(Help, ShowsItsLinesThenPutsScreenAndPaletteBackPixelForPixel) {
    // R changes entry 0 first, so the restore must bring back the edited palette.
    EditorPc editor("R Right dump:before.raw F1 dump:help.raw Space");
    ASSERT_FALSE(editor.run());
    EXPECT_EQ(editor.pc.host().remaining_steps(), 0u);
    // before.raw is taken after the edit and the cursor move but ahead of F1, so it is the exact
    // state that closing the help must bring back.
    const Dump before = read_dump(editor.pc, "before.raw");
    const Dump help = read_dump(editor.pc, "help.raw");
    ASSERT_EQ(before.memory.size(), 64000u);
    ASSERT_EQ(help.memory.size(), 64000u);

    const std::vector<std::pair<int, std::string>> lines = {{2, "F1   Help"},
                                                            {3, "F2   Cursor off"},
                                                            {4, "F3   Load background"},
                                                            {5, "F4   Load PCX"},
                                                            {6, "F5   Clear graphics"},
                                                            {7, "F6   Print palette"},
                                                            {8, "F7   Restore palette"},
                                                            {9, "F8   Show pixels"},
                                                            {10, "F9   Background left"},
                                                            {11, "F10  Background right"},
                                                            {12, "RGB  Increase RGB"},
                                                            {13, "rgb  Decrease RGB"},
                                                            {14, "csx  Copy-Spread-Xchg"},
                                                            {15, "PgUp Lighten color"},
                                                            {16, "PgDn Darken color"},
                                                            {17, "ESC  Quit"},
                                                            {18, "INS  Edit color desc."},
                                                            {21, "Press any key"}};
    // The length of each expected text sets how much of the row is read, so whatever stands to the
    // right of it is not checked.
    for (const auto& [row, text] : lines) {
        EXPECT_EQ(text_at(help.memory, row, 17, static_cast<int>(text.size())), text) << row;
    }
    // The right box's lower edge is gone and a line runs down to y 190; the strip is blank.
    EXPECT_EQ(help.memory[320 * 143 + 200], 0);
    // Pixels are addressed as 320 * y + x: the line is sampled at x 116 in rows 143 and 190, both
    // in colour 15.
    EXPECT_EQ(help.memory[320 * 143 + 116], 15);
    EXPECT_EQ(help.memory[320 * 190 + 116], 15);
    EXPECT_EQ(help.memory[320 * 160 + 50], 0);

    // This is the live machine after Space closed the help, compared with the dump taken before it
    // opened.
    const auto& vga = platform::machine().vga;
    EXPECT_TRUE(std::equal(before.memory.begin(), before.memory.end(), vga.memory().begin()));
    EXPECT_TRUE(
        std::equal(before.registers.begin(), before.registers.end(), vga.registers().begin()));
    // Byte 0 is the red of entry 0, raised from 0 by the R; a palette reloaded from the file would
    // lose it.
    EXPECT_EQ(state::palettes().working_palette[0], 1);
    EXPECT_EQ(state::editor().current_index, 1);
}

TEST(Help, SaveFileIsPrivateAndGoneAfterwards) {
    EditorPc editor("F1 Space");
    // A file of the user's with the same name lies in the start directory. Its 100 equal bytes
    // would show both an overwrite and a deletion.
    const std::vector<std::uint8_t> users_file(100, 0x5A);
    editor.pc.write_file("VELKOR.VID", users_file);
    ASSERT_FALSE(editor.run());
    EXPECT_EQ(editor.pc.read_file("VELKOR.VID"), users_file);
    // The user's own file has to go first, as the search that follows would report it too.
    fs::remove(editor.pc.start_dir / "VELKOR.VID");
    EXPECT_FALSE(any_velkor_under(editor.pc.root));
    const std::string& path = state::screen_save().screen_save_path;
    // The path must come from the scratch location and not from the current directory, and the
    // file there must be gone once the help is closed.
    EXPECT_EQ(path, platform::scratch_path("VELKOR.VID"));
    EXPECT_FALSE(platform::file_exists(path));
}

TEST(ScreenSave, FileFormatAndRestoreFromTextMode) {
    testing_support::TestPc pc;
    state::selector().current_dir_path = "C:\\";
    platform::set_screen_mode(13);
    auto memory = platform::machine().vga.memory();
    // The pattern changes along and across the picture: one pixel on adds 7, one row down adds 320
    // * 7 + 1 = 2241, which is 193 in a byte. A restore shifted by a pixel or a row therefore
    // cannot match.
    for (std::size_t i = 0; i < memory.size(); ++i)
        memory[i] = static_cast<std::uint8_t>(i * 7 + i / 320);
    platform::machine().vga.touch();
    // The remainder keeps each level within 0 to 63, the six bits a VGA colour register holds.
    for (std::size_t i = 0; i < 768; ++i)
        state::palettes().working_palette[i] = static_cast<std::uint8_t>(i % 64);
    editor::apply_palette();
    // The picture is copied, because the same video memory is changed and refilled further down.
    const std::vector<std::uint8_t> picture(memory.begin(), memory.end());
    const auto registers = platform::machine().vga.registers();

    editor::save_screen();
    platform::open_input(state::screen_save().screen_save_path, 9);
    // The limit lies above the expected size, so surplus bytes at the end of the file would be
    // noticed.
    const auto file = platform::read_bytes(9, 70'000);
    platform::close_file(9);
    // 7 header bytes and 320 * 200 = 64000 pixels. That leaves no room for the palette, which has
    // to be kept apart from this file.
    ASSERT_EQ(file.size(), 64007u);
    // This is the header BASIC's BSAVE writes: the marker 0xFD, then segment, offset and length
    // with the low byte first. They read 0xA000, the VGA graphics memory, 0, and 0xFA00, which is
    // 64000.
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 7),
              (std::vector<std::uint8_t>{0xFD, 0x00, 0xA0, 0x00, 0x00, 0x00, 0xFA}));
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), file.begin() + 7));

    // A file dialog: text mode, another directory, the palette changed under the editor.
    platform::set_screen_mode(0);
    // With another current directory, a restore that built the file's path anew from it would not
    // find the file.
    state::selector().current_dir_path = "C:\\ELSEWHERE\\";
    state::palettes().working_palette.fill(9);
    // The restore has to set the graphics mode as well as refill memory and palette, since it
    // starts from text mode.
    editor::restore_screen();
    EXPECT_EQ(platform::machine().vga.mode(), 13);
    EXPECT_TRUE(
        std::equal(picture.begin(), picture.end(), platform::machine().vga.memory().begin()));
    EXPECT_EQ(platform::machine().vga.registers(), registers);
    // Byte 5 was filled with 5 % 64 = 5 and then overwritten with 9, so 5 shows that the saved
    // levels are back.
    EXPECT_EQ(state::palettes().working_palette[5], 5);
    EXPECT_FALSE(platform::file_exists(state::screen_save().screen_save_path));
}

}  // namespace
}  // namespace editor_test
