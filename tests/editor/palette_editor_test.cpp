// The editing screen as entered, the info panel, levels read from the file, the save question.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "editor/number_field.hpp"
#include "platform/dos/machine.hpp"
#include "platform/host/headless_host.hpp"
#include "platform/host/key_script.hpp"
#include "state/program_state.hpp"
#include "tests/editor/editor_fixture.hpp"

namespace editor_test {
namespace {

// Reads the installed machine's registers in the shape entry_of returns, so the two compare
// directly.
std::vector<std::uint8_t> registers_of(int index) {
    const auto& r = platform::machine().vga.registers();
    const auto at = static_cast<std::size_t>(3 * index);
    return {r[at], r[at + 1], r[at + 2]};
}

// A number too long for its field is neither cut nor refused: 100 in a field of 2 becomes "%100",
// four characters, so it runs past the width asked for.
TEST(NumberField, RightAlignedOrPercentAndAllDigits) {
    struct Case {
        int value, width;
        std::string text;
    };
    for (const Case& c : {Case{0, 3, "  0"}, Case{255, 3, "255"}, Case{5, 2, " 5"},
                          Case{63, 2, "63"}, Case{100, 2, "%100"}, Case{1000, 3, "%1000"}}) {
        EXPECT_EQ(editor::number_field(c.value, c.width), c.text);
    }
}

// Swatches are 6 x 6 pixels, 7 apart, and numbered along the rows: column 1 of row 0 is entry 1 at
// x 10 to 15, y 3 to 8. The pixel's value is compared, not its colour, so the palette's levels
// play no part.
TEST(EditorScreen, GridShowsEverySwatchInItsOwnColourWithBlankGaps) {
    // With no keys the script runs out at the first key the editor wants, which leaves the screen
    // as it was drawn on entry. That is why run() must give false here.
    EditorPc editor("");
    ASSERT_FALSE(editor.run());
    ASSERT_EQ(platform::machine().vga.mode(), 13);
    for (int c = 0; c < 16; ++c) {
        for (int r = 0; r < 16; ++r) {
            for (int y = 7 * r + 3; y <= 7 * r + 8; ++y) {
                for (int x = 7 * c + 3; x <= 7 * c + 8; ++x) {
                    ASSERT_EQ(pixel(x, y), 16 * r + c) << "swatch " << c << "," << r;
                }
            }
            // The pixel right of and below each swatch stays blank (the cursor sits at 0,0).
            if (c > 0 || r > 0) {
                EXPECT_EQ(pixel(7 * c + 9, 7 * r + 5), 0);
                EXPECT_EQ(pixel(7 * c + 5, 7 * r + 9), 0);
            }
        }
    }
}

TEST(EditorScreen, FrameCursorPromptAndRegisters) {
    EditorPc editor("");
    ASSERT_FALSE(editor.run());
    // Outer frame, grid box, right box.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0},
                                                               {319, 0},
                                                               {0, 191},
                                                               {319, 191},
                                                               {116, 116},
                                                               {60, 116},
                                                               {116, 60},
                                                               {116, 143},
                                                               {200, 143},
                                                               {319, 143},
                                                               {160, 191}}) {
        EXPECT_EQ(pixel(x, y), 15) << x << "," << y;
    }
    EXPECT_EQ(pixel(160, 150), 0);  // inside the strip area
    // The cursor outline around swatch 0 in colour 15.
    for (int i = 2; i <= 9; ++i) {
        // The outline is the 8 x 8 square from (2, 2) to (9, 9), one pixel outside the swatch at 3
        // to 8, so it lies in the blank gaps.
        EXPECT_EQ(pixel(i, 2), 15);
        EXPECT_EQ(pixel(i, 9), 15);
        EXPECT_EQ(pixel(2, i), 15);
        EXPECT_EQ(pixel(9, i), 15);
    }
    EXPECT_EQ(screen_text(8, 20, 17), "Press F1 for help");
    const auto palette = sample_palette();
    // The sample levels all fit in 6 bits, so the registers must equal the file's entries
    // unchanged.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(registers_of(i), entry_of(palette, i)) << i;
    const auto& e = state::editor();
    EXPECT_EQ(e.current_index, 0);
    EXPECT_EQ(e.cursor_colour, 15);
}

// The neighbours wrap round the 256 entries: 255 comes before 0, and 0 comes after 255.
TEST(EditorScreen, InfoPanelShowsIndexLevelsAndNeighbours) {
    struct Case {
        std::string keys;
        int index;
        int previous;
        int next;
    };
    // Up and Left from entry 0 wrap to the last row and column, 15 * 16 + 15 = 255. Two steps
    // right and one down give 16 + 2 = 18.
    for (const Case& c : {Case{"", 0, 255, 1}, Case{"Up Left", 255, 254, 0},
                          Case{"Right Right Down", 18, 17, 19}}) {
        EditorPc editor(c.keys);
        ASSERT_FALSE(editor.run());
        const auto level = entry_of(sample_palette(), c.index);
        // Pads to two places, which is enough because no sample level exceeds 63.
        auto field = [](int v) { return (v < 10 ? " " : "") + std::to_string(v); };
        const std::string index_text = std::to_string(c.index);
        // The index is right-aligned in three places after "c ", so entry 18 reads "c  18".
        EXPECT_EQ(screen_text(16, 9, 5),
                  "c " + std::string(3 - index_text.size(), ' ') + index_text)
            << c.keys;
        EXPECT_EQ(screen_text(16, 2, 5), "r  " + field(level[0])) << c.keys;
        EXPECT_EQ(screen_text(17, 2, 5), "g  " + field(level[1])) << c.keys;
        EXPECT_EQ(screen_text(18, 2, 5), "b  " + field(level[2])) << c.keys;
        EXPECT_EQ(pixel(59, 129), c.previous);
        EXPECT_EQ(pixel(74 - 1, 140), c.previous);
        EXPECT_EQ(pixel(80, 135), c.index);
        EXPECT_EQ(pixel(107, 140), c.next);
        // For entry 0 the middle swatch has colour 0 too; the cases 255 and 18 are the ones that
        // tell the box from the swatch.
        EXPECT_EQ(pixel(74, 135), 0);  // the box around the middle swatch
        EXPECT_EQ(pixel(92, 135), 0);
        EXPECT_EQ(pixel(83, 128), 0);
        EXPECT_EQ(pixel(83, 141), 0);
        // The blanks up to ten characters make sure that no digit of a longer index is left behind
        // when the cursor moves to a shorter one.
        EXPECT_EQ(screen_text(25, 1, 10),
                  "colour " + index_text + std::string(3 - index_text.size(), ' '));
    }
}

TEST(EditorScreen, LevelsOfTheFileOutsideTheUsualRange) {
    auto palette = sample_palette();
    set_entry(palette, 0, 255, 100, 7);
    set_entry(palette, 9, 64, 255, 254);
    EditorPc editor("", palette);
    ASSERT_FALSE(editor.run());
    // 255 becomes 0 in the working palette and the register; other levels stay, the register
    // receiving their low 6 bits.
    EXPECT_EQ(entry_of(state::palettes().working_palette, 0),
              (std::vector<std::uint8_t>{0, 100, 7}));
    EXPECT_EQ(entry_of(state::palettes().working_palette, 9),
              (std::vector<std::uint8_t>{64, 0, 254}));
    // 100 & 63 is 36 and 254 & 63 is 62. Entry 9 gets 0 twice for different reasons: its red 64
    // has no low 6 bits set, while its green 255 was already 0 in the working palette.
    EXPECT_EQ(registers_of(0), (std::vector<std::uint8_t>{0, 100 & 63, 7}));
    EXPECT_EQ(registers_of(9), (std::vector<std::uint8_t>{0, 0, 254 & 63}));
    // The untouched copy keeps the file's bytes.
    EXPECT_EQ(entry_of(state::palettes().saved_palette, 0),
              (std::vector<std::uint8_t>{255, 100, 7}));
    // The panel shows the working level 0, not the file's 255. On the next row 100 does not fit
    // two places and becomes "%100" in columns 5 to 8, of which the first three characters can be
    // read back.
    EXPECT_EQ(screen_text(16, 2, 7), "r   0  ");
    // Column 8 of rows 17 and 18 lies under the left swatch, drawn after the text.
    EXPECT_EQ(screen_text(17, 2, 6), "g  %10");
    EXPECT_EQ(screen_text(18, 2, 6), "b   7 ");
}

TEST(EditorScreen, LongDescriptionShowsItsFirstFortyCharacters) {
    const std::string long_text = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";  // 50
    EditorPc editor("", sample_palette(), {long_text});
    ASSERT_FALSE(editor.run());
    EXPECT_EQ(screen_text(25, 1, 40), long_text.substr(0, 40));
    // Nothing spilled onto the frame above.
    for (int x = 0; x < 320; ++x) EXPECT_EQ(pixel(x, 191), 15) << x;
    // Showing the line cuts only what is drawn; the stored text keeps all 50 characters.
    EXPECT_EQ(state::palettes().colour_descriptions[0], long_text);
}

// What counts is the first character after leading blanks, in either case: "  y" and "Yes" save,
// while "ny" and an empty answer do not.
TEST(SaveQuestion, AnswersThatSaveAndAnswersThatDoNot) {
    struct Case {
        std::string answer_keys;
        bool saves;
    };
    for (const Case& c :
         {Case{"\"y\" Enter", true}, Case{"\"Yes\" Enter", true}, Case{"\"  y\" Enter", true},
          Case{"Tab \"Y\" Enter", true}, Case{"\"n\" Enter", false}, Case{"\"x\" Enter", false},
          Case{"Enter", false}, Case{"\"ny\" Enter", false}}) {
        // R raises red of entry 0 from 0 to 1.
        EditorPc editor("R Esc " + c.answer_keys);
        // The editor returns whatever the answer is, so the file alone shows whether it saved.
        ASSERT_TRUE(editor.run()) << c.answer_keys;
        EXPECT_EQ(editor.pc.host().remaining_steps(), 0u);
        std::vector<std::uint8_t> expected = editor.original_file;
        // Red of entry 0 is the first byte behind the prefix. Everything else in the file must
        // stay as it was, the prefix included.
        if (c.saves) expected[kPrefixBytes] = 1;
        EXPECT_EQ(editor.palette_file(), expected) << c.answer_keys;
    }
}

TEST(SaveQuestion, PromptIsOnRow22AfterTheStripIsCleared) {
    EditorPc editor("Esc");
    ASSERT_FALSE(editor.run());
    // The script stops at the question, so the prompt is still on the screen. The trailing blank
    // is part of the 19 characters.
    EXPECT_EQ(screen_text(22, 3, 19), "SAVE PALETTE Y/N ? ");
}

// An answer with a comma is refused as a whole, although it begins with y. R has changed the
// palette, so the unchanged file proves that only the later "n" counted.
TEST(SaveQuestion, CommaBringsRedoFromStartAndTheQuestionAgain) {
    EditorPc editor("R Esc \"y,n\" Enter dump:redo.raw \"n\" Enter");
    ASSERT_TRUE(editor.run());
    EXPECT_EQ(editor.pc.host().remaining_steps(), 0u);
    EXPECT_EQ(editor.palette_file(), editor.original_file);
    // The dump is taken while the second question waits, because the script goes on to leave the
    // editor.
    const Dump dump = read_dump(editor.pc, "redo.raw");
    ASSERT_EQ(dump.memory.size(), 64000u);
    EXPECT_EQ(text_at(dump.memory, 22, 3, 22), "SAVE PALETTE Y/N ? y,n");
    EXPECT_EQ(text_at(dump.memory, 23, 1, 15), "Redo from start");
    // The repeated question starts in column 1, not in column 3 like the first.
    EXPECT_EQ(text_at(dump.memory, 24, 1, 19), "SAVE PALETTE Y/N ? ");
}

// No level is edited here: the change from 255 to 0 made on loading reaches the file through the
// save alone.
TEST(SaveQuestion, SavingWritesLevelsOf255AsZero) {
    auto palette = sample_palette();
    set_entry(palette, 4, 255, 255, 255);
    EditorPc editor("Esc \"y\" Enter", palette);
    ASSERT_TRUE(editor.run());
    std::vector<std::uint8_t> expected = editor.original_file;
    // Entry 4 starts 3 * 4 = 12 bytes into the palette.
    for (std::size_t k = 0; k < 3; ++k) expected[kPrefixBytes + 12 + k] = 0;
    EXPECT_EQ(editor.palette_file(), expected);
}

// Records what the editor asks of the window about closing it.
class RecordingHost : public platform::HeadlessHost {
  public:
    using HeadlessHost::HeadlessHost;
    // The base class still gets the call, so the setting takes effect as well as being recorded.
    void set_close_acts_as_esc(bool on) override {
        HeadlessHost::set_close_acts_as_esc(on);
        settings.push_back(on);
    }
    // Notes the setting before handing over, since an exception from the base call would skip
    // anything after it.
    void wait(platform::Vga& vga, platform::Keyboard& keyboard,
              std::optional<std::uint64_t> deadline) override {
        close_was_esc_while_waiting = close_acts_as_esc_;
        HeadlessHost::wait(vga, keyboard, deadline);
    }
    // The calls in order, so a missing or repeated one shows up.
    std::vector<bool> settings;
    // Overwritten at each wait, so it holds the setting at the latest one.
    bool close_was_esc_while_waiting = false;
};

TEST(EditorWindow, ClosingActsAsEscOnlyWhileTheEditorRuns) {
    EditorPc editor("");
    // The editor's own PC supplies the files and the state, but its host cannot record. A second
    // machine on the same drive root and start directory takes its place, so the paths still lead
    // to the files already written.
    RecordingHost host(platform::parse_key_script("R"), editor.pc.start_dir);
    platform::MachineConfig config;
    config.drive_root = editor.pc.root;
    config.start_dir = editor.pc.start_dir;
    platform::Machine machine(host, config);
    // run() takes no machine; the editor works on the installed one, so this must come first.
    platform::install_machine(&machine);
    // The keys run out inside the editor: the setting is undone on the way out as well.
    EXPECT_FALSE(editor.run());
    // Puts the fixture's machine back before the local one is destroyed at the end of the test;
    // otherwise the installed pointer would outlive its machine.
    platform::install_machine(&editor.pc.machine());
    EXPECT_TRUE(host.close_was_esc_while_waiting);
    // Exactly two calls: on when the editor starts, off when it leaves, here by an exception.
    EXPECT_EQ(host.settings, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace editor_test
