// What the editor gives a modder beside its keys: the colour picker (a click on the strip or the
// side panel's picture makes that pixel's entry current, exactly as the arrows would), the
// information line outside the emulated screen, and a palette file dropped on the editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/editor_info.hpp"
#include "editor/palette_drop.hpp"
#include "interchange/dzv_codec.hpp"
#include "interchange/exchange_palette.hpp"
#include "platform/host/headless_host.hpp"
#include "state/program_state.hpp"
#include "tests/background/pcx_fixtures.hpp"
#include "tests/editor/editor_fixture.hpp"
#include "tests/support/gimp_palette.hpp"

namespace editor_test {
namespace {

using background_fixtures::Bytes;

// The editor of `palette` with the sample background as BACK.DZV and the hill picture as HILL.PCX
// beside it; `keys` follow the keys that load the background into the strip (F3, then the third
// entry of the list).
struct PickerPc : EditorPc {
    explicit PickerPc(const std::string& keys,
                      const platform::PaletteImage& palette = sample_palette())
        : EditorPc("F3 Down Down Enter " + keys, palette) {
        pc.write_file("BACK.DZV",
                      interchange::encode_dzv(background_fixtures::sample_background()));
        pc.write_file("HILL.PCX",
                      background_fixtures::pcx_file(background_fixtures::hill_picture()));
    }
};

// The arrows that take the cursor from entry `from` to entry `to`, along the row first.
std::string arrows(int from, int to) {
    std::string keys;
    const int columns = to % 16 - from % 16, rows = to / 16 - from / 16;
    for (int i = 0; i < std::abs(columns); ++i) keys += columns > 0 ? "Right " : "Left ";
    for (int i = 0; i < std::abs(rows); ++i) keys += rows > 0 ? "Down " : "Up ";
    return keys;
}
std::string arrows_to(int entry) {
    return arrows(0, entry);
}

std::uint8_t background_pixel(int x, int y) {
    return background_fixtures::sample_background()[static_cast<std::size_t>(1200 * y + x)];
}

TEST(ColourPicker, AClickOnAPicturePixelIsTheArrowsToItsEntry) {
    struct Case {
        const char* name;
        std::string keys;  // after the background is loaded
        int start;         // the current entry they leave
        int x, y;          // the click
        int entry;         // the entry of the pixel clicked
    };
    // Strip pixel (x, y) shows background pixel (x - 1, y - 144); the side panel's picture pixel
    // (x, y) shows picture pixel (x - 117, y - 1).
    const Case cases[] = {
        {"strip, left", "", 0, 5, 145, background_pixel(4, 1)},
        {"strip, far right", "", 0, 318, 190, background_pixel(317, 46)},
        {"strip, after F10", "F10", 0, 200, 160, background_pixel(318 + 199, 16)},
        {"picture in the side panel", "F4 Down Down Enter", 0, 150, 20, background_pixel(33, 19)},
        {"side panel past the picture", "F4 Down Down Enter Right", 1, 150, 100, 0},
        {"from elsewhere in the grid", "Down Right Right", 18, 10, 150, background_pixel(9, 6)},
    };
    for (const Case& c : cases) {
        const std::string click = "click:" + std::to_string(c.x) + "," + std::to_string(c.y);
        PickerPc picked(c.keys + " dump:before.bin " + click + " dump:after.bin");
        ASSERT_FALSE(picked.run()) << c.name;
        EXPECT_EQ(state::editor().current_index, c.entry) << c.name;
        const Dump before = read_dump(picked.pc, "before.bin");
        const Dump after = read_dump(picked.pc, "after.bin");

        // The same screen, byte for byte, as the arrow keys give from where the cursor was.
        ASSERT_NE(c.start, c.entry) << c.name;
        PickerPc walked(c.keys + " " + arrows(c.start, c.entry) + " dump:after.bin");
        ASSERT_FALSE(walked.run());
        EXPECT_EQ(read_dump(walked.pc, "after.bin").memory, after.memory) << c.name;
        EXPECT_EQ(read_dump(walked.pc, "after.bin").registers, after.registers) << c.name;
        EXPECT_NE(before.memory, after.memory) << c.name;  // the cursor moved
    }
}

TEST(ColourPicker, ClicksOutsideTheGridAndThePicturesChangeNothing) {
    for (const char* click : {"click:60,130", "click:10,195", "click:319,100", "click:116,50"}) {
        PickerPc pc(std::string("dump:before.bin ") + click + " dump:after.bin");
        ASSERT_FALSE(pc.run()) << click;
        EXPECT_EQ(state::editor().current_index, 0) << click;
        EXPECT_EQ(read_dump(pc.pc, "before.bin").memory, read_dump(pc.pc, "after.bin").memory)
            << click;
    }
}

// Runs the editor until its keys run out: what its information line says then.
std::string line_when_keys_run_out(EditorPc& editor) {
    EXPECT_FALSE(editor.run()) << "the editor returned before its keys ran out";
    return editor.pc.host().info_line().text();
}

// The information line's 8-bit colour is the one palette get and the export write for the entry
// (25 37 55 is #6797DF, 103 151 223), for every level.
TEST(InformationLine, ItsHexColourIsTheColourPaletteGetWrites) {
    EXPECT_EQ(editor::hex_colour(25, 37, 55), "#6797DF");
    platform::PaletteImage palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i % 64);
    const interchange::ExchangePalette written = interchange::widen_palette(palette);
    for (std::size_t e = 0; e < 256; ++e) {
        char expected[8];
        std::snprintf(expected, sizeof expected, "#%02X%02X%02X", written.colours[e][0],
                      written.colours[e][1], written.colours[e][2]);
        ASSERT_EQ(editor::hex_colour(palette[3 * e], palette[3 * e + 1], palette[3 * e + 2]),
                  expected)
            << e;
    }
}

TEST(InformationLine, TheCurrentEntryItsColourItsPixelsAndTheKeys) {
    platform::PaletteImage palette = sample_palette();
    set_entry(palette, 7, 15, 40, 63);
    const Bytes background = background_fixtures::sample_background();
    const auto in_background = std::count(background.begin(), background.end(), 7);
    ASSERT_GT(in_background, 0);

    EditorPc before_load(arrows_to(7), palette);
    const std::string line = line_when_keys_run_out(before_load);
    EXPECT_NE(line.find("entry 7  r 15 g 40 b 63  #3FA3FF"), std::string::npos) << line;
    EXPECT_EQ(line.find("background"), std::string::npos);  // none loaded yet
    EXPECT_NE(line.find("F1 help"), std::string::npos);
    EXPECT_NE(line.find("Ctrl+Z"), std::string::npos);
    EXPECT_NE(line.find("Ctrl+Y"), std::string::npos);
    EXPECT_NE(line.find("click"), std::string::npos);
    // The swatch shows colour register 7.
    const auto& parts = before_load.pc.host().info_line().parts;
    EXPECT_TRUE(std::any_of(parts.begin(), parts.end(),
                            [](const platform::InfoLine::Part& p) { return p.swatch == 7; }));

    PickerPc loaded("F4 Down Down Enter " + arrows_to(7), palette);
    const std::string loaded_line = line_when_keys_run_out(loaded);
    // The picture in the side panel is its top-left 202 x 47 pixels.
    int in_picture = 0;
    for (int y = 0; y < 47; ++y)
        for (int x = 0; x < 202; ++x) in_picture += background_pixel(x, y) == 7;
    EXPECT_NE(loaded_line.find("background " + std::to_string(in_background) + " px"),
              std::string::npos)
        << loaded_line;
    EXPECT_NE(loaded_line.find("picture " + std::to_string(in_picture) + " px"), std::string::npos)
        << loaded_line;
}

TEST(InformationLine, F5TakesThePictureAwayNotTheBackground) {
    PickerPc pc("F4 Down Down Enter F5");
    const std::string line = line_when_keys_run_out(pc);
    EXPECT_NE(line.find("background "), std::string::npos) << line;
    EXPECT_EQ(line.find("picture "), std::string::npos) << line;
}

TEST(InformationLine, APendingMarkSaysWhatEnterWillDo) {
    const struct {
        const char* keys;
        const char* says;
    } cases[] = {
        {"Right Right c Right", "copy from 2: move and press Enter"},
        {"Down S", "spread from 16: move and press Enter"},
        {"x Down", "exchange with 0: move and press Enter"},
    };
    for (const auto& c : cases) {
        EditorPc marked(c.keys);
        const std::string line = line_when_keys_run_out(marked);
        EXPECT_NE(line.find(c.says), std::string::npos) << c.keys << ": " << line;
        EditorPc done(std::string(c.keys) + " Right Enter");
        EXPECT_EQ(line_when_keys_run_out(done).find("press Enter"), std::string::npos) << c.keys;
    }
}

TEST(InformationLine, HelpDescriptionsAndTheSaveQuestionTellWhatTheScreenLeavesOut) {
    EditorPc help("F1");
    const std::string help_line = line_when_keys_run_out(help);
    EXPECT_NE(help_line.find("Enter"), std::string::npos) << help_line;
    EXPECT_NE(help_line.find("Ctrl+Z"), std::string::npos);
    EXPECT_NE(help_line.find("mouse"), std::string::npos);
    EditorPc describing("Right Ins");
    const std::string describing_line = line_when_keys_run_out(describing);
    EXPECT_NE(describing_line.find("entry 1"), std::string::npos) << describing_line;
    EditorPc saving("Esc");
    const std::string saving_line = line_when_keys_run_out(saving);
    EXPECT_NE(saving_line.find("Save the palette?"), std::string::npos) << saving_line;
}

// The window marks the cursor's outline and a pending mark's swatch, whatever their colours; a
// cursor F2 has hidden is not marked.
TEST(InformationLine, TheCursorAndThePendingMarkAreBoxesOfTheScreen) {
    using Kind = platform::ScreenBox::Kind;
    EditorPc marked("Right c Down Right");
    ASSERT_FALSE(marked.run());
    // Entry 1's outline is (9, 2)-(16, 9); entry 18's (16, 9)-(23, 16).
    EXPECT_EQ(marked.pc.host().info_line().boxes,
              (std::vector<platform::ScreenBox>{{Kind::Mark, 9, 2, 16, 9},
                                                {Kind::Cursor, 16, 9, 23, 16}}));
    EditorPc hidden("Right F2");
    ASSERT_FALSE(hidden.run());
    EXPECT_TRUE(hidden.pc.host().info_line().boxes.empty());
}

// A GIMP palette whose colour k is (4k, 4k + 1, 255 - 4k) for k < 64: 6-bit (k, k, 63 - k). Its
// names ("castle k") are not the editor's descriptions ("colour k").
std::string castle_palette() {
    std::vector<interchange::Rgb8> colours;
    for (int k = 0; k < 64; ++k) {
        colours.push_back({static_cast<std::uint8_t>(4 * k), static_cast<std::uint8_t>(4 * k + 1),
                           static_cast<std::uint8_t>(255 - 4 * k)});
    }
    return testing_support::gimp_palette(colours, "castle");
}

TEST(PaletteDrop, APaletteFileBecomesTheWorkingPaletteInOneUndoableStep) {
    EditorPc editor(
        "Right dump:before.bin drop:colours/castle.gpl dump:dropped.bin key:26 "
        "dump:undone.bin key:25 dump:redone.bin");
    editor.pc.write_text("colours/castle.gpl", castle_palette());
    ASSERT_FALSE(editor.run());
    const platform::PaletteImage& working = state::palettes().working_palette;
    platform::PaletteImage expected = sample_palette();
    for (int k = 0; k < 64; ++k) set_entry(expected, k, k, k, 63 - k);
    EXPECT_EQ(working, expected);  // entries past the file's 64 keep their levels
    // The registers follow at once, the descriptions stay, the palette file is untouched.
    const Dump dropped = read_dump(editor.pc, "dropped.bin");
    EXPECT_EQ(std::vector<std::uint8_t>(dropped.registers.begin(), dropped.registers.begin() + 6),
              (std::vector<std::uint8_t>{0, 0, 63, 1, 1, 62}));
    EXPECT_EQ(state::palettes().colour_descriptions[1], "colour 1");
    EXPECT_EQ(editor.palette_file(), editor.original_file);
    // Ctrl+Z brings the old palette back in one step; Ctrl+Y the dropped one again.
    EXPECT_EQ(read_dump(editor.pc, "undone.bin").registers,
              read_dump(editor.pc, "before.bin").registers);
    EXPECT_EQ(read_dump(editor.pc, "redone.bin").registers, dropped.registers);
}

// The drop's word on 8-bit levels narrowed to 6 bits counts the levels that do not come back
// as they were (a 6-bit level v is widened to 4v + 3, 0 to 0), in the singular for one, and
// says nothing when every level comes back.
TEST(PaletteDrop, SaysHowManyLevelsLostTheirLowBits) {
    const struct {
        interchange::Rgb8 colour;
        const char* narrowed;
    } cases[] = {
        {{0, 7, 255}, ""},
        {{1, 7, 255}, "1 level lost its low bits"},
        {{1, 5, 254}, "3 levels lost their low bits"},
    };
    for (const auto& c : cases) {
        const std::string file = testing_support::gimp_palette({c.colour}, "one");
        const std::vector<std::uint8_t> bytes(file.begin(), file.end());
        std::string failure;
        std::string narrowed;
        ASSERT_TRUE(editor::dropped_palette("ONE.GPL", bytes, sample_palette(), failure, narrowed))
            << failure;
        EXPECT_EQ(narrowed, c.narrowed);
    }
}

TEST(PaletteDrop, FilesWithoutAPaletteTheEditorCanTakeChangeNothing) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"short.raw", std::string(100, '\x01')},
        {"levels.raw", std::string(767, '\x01') + "\x50"},  // 6-bit by its name, 80 is too high
        {"empty.pcx", ""},
    };
    for (const auto& c : cases) {
        EditorPc editor(std::string("dump:before.bin drop:") + c.name + " drop:nowhere.gpl " +
                        "drop:../outside.gpl dump:after.bin");
        editor.pc.write_text(c.name, c.bytes);
        ASSERT_FALSE(editor.run()) << c.name;
        EXPECT_EQ(state::palettes().working_palette, sample_palette()) << c.name;
        EXPECT_EQ(read_dump(editor.pc, "before.bin").memory,
                  read_dump(editor.pc, "after.bin").memory)
            << c.name;
    }
}

}  // namespace
}  // namespace editor_test
