// The palette printout (F6): the byte stream on the printer, and a failing printer that leaves
// the editor running with its unsaved levels.
#include "editor/printout.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dos/machine.hpp"
#include "state/program_state.hpp"
#include "tests/editor/editor_fixture.hpp"

namespace editor_test {
namespace {

// The F6 tests play a key script on an emulated PC and compare the bytes caught in printer.out,
// under the fixture's root, with a stream built independently here. entry_line formats one entry
// and expected_stream lays all 256 out on the page, so a change of the program's layout has to be
// repeated in these helpers. The levels live in shared program state, which the entry text is made
// from directly. Further cases cover the rounding of the title's time, a long path and a printer
// that fails.
std::string printer_output(const testing_support::TestPc& pc) {
    const auto bytes = testing_support::read_host_file(pc.root / "printer.out");
    return std::string(bytes.begin(), bytes.end());
}

// The table as a reader of the printout sees it: "%4d |%3d%3d%3d|" per entry.
std::string entry_line(const platform::PaletteImage& palette, int n) {
    const auto at = static_cast<std::size_t>(3 * n);
    std::ostringstream text;
    // setw holds for the next item only, so it is repeated for each number, and int{} keeps a byte
    // from being printed as a character.
    text << std::setw(4) << n << " |" << std::setw(3) << int{palette[at]} << std::setw(3)
         << int{palette[at + 1]} << std::setw(3) << int{palette[at + 2]} << "|";
    return text.str();
}

// Each entry takes 16 characters, so five fill the 80 columns of the heading and the dashes. The
// 51 rows hold entries 0 to 254; entry 255 is left over and ends in a form feed without a line
// end. The date is a literal, so it matches only while the emulated clock gives that moment.
std::string expected_stream(const platform::PaletteImage& palette, const std::string& path) {
    std::string s = "Palette for " + path + " 12-22-2026 09:05:07\r\n";
    for (int i = 0; i < 5; ++i) s += "   #    r  g  b ";
    s += "\r\n" + std::string(80, '-') + "\r\n";
    for (int r = 0; r < 51; ++r) {
        for (int c = 0; c < 5; ++c) s += entry_line(palette, 5 * r + c);
        s += "\r\n";
    }
    return s + entry_line(palette, 255) + "\f";
}

TEST(Printout, EntryLayout) {
    testing_support::TestPc pc;
    auto& palette = state::palettes().working_palette;
    set_entry(palette, 0, 0, 0, 0);
    set_entry(palette, 7, 63, 0, 42);
    set_entry(palette, 255, 63, 63, 63);
    // A level of three digits fills its columns, so red and green run together as 255100.
    set_entry(palette, 100, 255, 100, 9);
    EXPECT_EQ(editor::palette_entry_text(0), "   0 |  0  0  0|");
    EXPECT_EQ(editor::palette_entry_text(7), "   7 | 63  0 42|");
    EXPECT_EQ(editor::palette_entry_text(255), " 255 | 63 63 63|");
    EXPECT_EQ(editor::palette_entry_text(100), " 100 |255100  9|");
}

TEST(Printout, F6SendsTheWholeTableWithUnsavedLevels) {
    // R R on entry 0 and B on entry 1 are not saved; the printout shows them.
    EditorPc editor("R R Right B F6");
    ASSERT_FALSE(editor.run());
    auto palette = sample_palette();
    set_entry(palette, 0, 2, 0, 7);
    set_entry(palette, 1, 1, 0, 11);
    const std::string out = printer_output(editor.pc);
    EXPECT_EQ(out, expected_stream(palette, "C:\\HILLS.PRC"));
    std::size_t line_ends = 0;
    for (std::size_t at = out.find("\r\n"); at != std::string::npos;
         at = out.find("\r\n", at + 2)) {
        ++line_ends;
    }
    // Title, heading and dashes give 3 line ends and the rows 51; entry 255 adds none.
    EXPECT_EQ(line_ends, 54u);
    EXPECT_EQ(state::editor().current_index, 1);
    EXPECT_EQ(entry_of(state::palettes().working_palette, 0), (std::vector<std::uint8_t>{2, 0, 7}));
}

TEST(Printout, TitleTimeIsRoundedToTheNearestSecond) {
    // One second before a full minute, so rounding up also carries into the minute.
    const std::time_t base = std::time_t{29441860} * 60 + 59;
    // The expected fields go through the host's own time zone, so the cases do not depend on where
    // they run. tm counts years from 1900 and months from 0, hence the two corrections.
    const auto local = [](std::time_t t) {
        std::tm tm{};
        ::localtime_r(&t, &tm);
        return std::vector<int>{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                                tm.tm_hour,        tm.tm_min,     tm.tm_sec};
    };
    struct Case {
        int milliseconds;
        std::time_t expected;
    };
    for (const Case& c :
         {Case{0, base}, Case{400, base}, Case{600, base + 1}, Case{999, base + 1}}) {
        const auto when = std::chrono::system_clock::from_time_t(base) +
                          std::chrono::milliseconds(c.milliseconds);
        const platform::DateTime t = platform::local_time_of(when);
        EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second}),
                  local(c.expected))
            << c.milliseconds;
    }
}

TEST(Printout, LongPathStaysOnTheTitleLine) {
    EditorPc editor("F6");
    std::string dos_dirs, host_dirs;
    for (int i = 0; i < 10; ++i) {
        dos_dirs += "DIRECTRY\\";
        host_dirs += "DIRECTRY/";
    }
    const std::string path = "C:\\" + dos_dirs + "HILLS.PRC";  // 102 characters
    state::shell().palette_path = path;
    editor.pc.write_file(host_dirs + "HILLS.PRC", editor.original_file);
    ASSERT_FALSE(editor.run());
    const std::string out = printer_output(editor.pc);
    // The title comes to 12 + 102 + 20 = 134 characters, so a break at column 80 would cut this
    // first line short.
    EXPECT_EQ(out.substr(0, out.find("\r\n")), "Palette for " + path + " 12-22-2026 09:05:07");
}

TEST(Printout, FailingPrinterIsReportedAndTheEditorGoesOn) {
    const std::vector<std::string> known = {"Path/File access error", "Device I/O error",
                                            "Path not found", "Device timeout", "Out of paper"};
    // The first target is a file in a folder that does not exist, the second a pipe to a command
    // that fails. Which error results depends on the target, so any of the known messages will do.
    for (const std::string& target : {std::string("missing/dir/p.out"), std::string("|false")}) {
        EditorPc editor("R F6 dump:message.raw Space G Esc \"y\" Enter");
        platform::machine().printer.target =
            target.front() == '|' ? target : (editor.pc.root / target).string();
        ASSERT_TRUE(editor.run()) << target;
        EXPECT_EQ(editor.pc.host().remaining_steps(), 0u);
        const Dump dump = read_dump(editor.pc, "message.raw");
        ASSERT_EQ(dump.memory.size(), 64000u);
        std::string shown = text_at(dump.memory, 25, 1, 40);
        // On a blank row find_last_not_of gives npos, and npos + 1 is 0, so the text becomes empty
        // and the lookup below fails.
        shown.erase(shown.find_last_not_of(' ') + 1);
        EXPECT_NE(std::find(known.begin(), known.end(), shown), known.end())
            << target << ": " << shown;
        // R before and G after the failure both reached the file.
        std::vector<std::uint8_t> expected = editor.original_file;
        // Entry 0 follows the prefix directly, so these two bytes are its red and green, each
        // raised from 0 to 1.
        expected[kPrefixBytes] = 1;
        expected[kPrefixBytes + 1] = 1;
        EXPECT_EQ(editor.palette_file(), expected) << target;
    }
}

}  // namespace
}  // namespace editor_test
