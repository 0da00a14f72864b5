// The description line editor (Ins): every key of its table, the wraps, the end of editing and
// the description file written afresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/program_state.hpp"
#include "tests/editor/editor_fixture.hpp"

namespace editor_test {
namespace {

std::string padded(const std::string& text, std::size_t width) {
    return text + std::string(width - text.size(), ' ');
}

TEST(DescriptionEditor, KeysOfTheLineEditor) {
    struct Case {
        std::string initial;
        std::string keys;  // typed after Ins, before the closing Enter
        std::string stored;
    };
    const std::string forty = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    const std::vector<Case> cases = {
        {"abc", "\"XY\"", "XYc"},
        {"abc", "Esc", "abc"},  // Esc stores like Enter
        {"abc", "\"Hi\" Esc", "Hic"},
        {"abc", "Backspace \"Z\"", padded("abc", 39) + "Z"},  // column 1: nothing removed, to 40
        {"abcdef", "Right Right Right Backspace \"X\"", "abXef"},
        {"abcdef", "Right Del", "acdef"},
        {"abcdef", "Right Ins \"Q\"", "aQbcdef"},
        {forty, "Ins", " " + forty.substr(0, 39)},  // the 40th character is lost
        {forty, "End Ins", forty.substr(0, 39)},    // at 40 the last character becomes a blank
        {forty, "End Del", forty.substr(0, 39)},
        {"abc", "End \"AB\"", "Bbc" + padded("", 36) + "A"},  // typing at 40 wraps to 1
        {"abc", "Left \"Z\"", padded("abc", 39) + "Z"},
        {"abc", "Right Right Home \"Z\"", "Zbc"},
        {"abc", "End Left Left Left Left Left Tab \"Q\"", padded("abc", 39) + "Q"},  // 35 -> 40
        {"abc", "End Left Left Left Left Tab \"Q\"", "Qbc"},
        {"abc", "End Left Left Tab \"Q\"",
         "Qbc"},  // 38 -> 1, not 3                         // 36 -> 1
        {"abc", "Tab Tab \"Q\"", "abc       Q"},                            // 1 -> 11
        {"abc", "Right Right Right Right key:130 key:200 \"d\"", "abc d"},  // 127 and up ignored
        {"abc", "Up Down PgUp F1 \"Z\"", "Zbc"},  // keys outside the table
        {forty + "EFGHIJ", "", forty},            // longer than 40: cut on entry
        {"  ab  ", "", "  ab"},                   // trailing blanks dropped, leading kept
        {"     ", "", ""},
    };
    for (const Case& c : cases) {
        EditorPc editor(
            "Ins " + c.keys + (c.keys == "Esc" || c.keys.ends_with("Esc") ? "" : " Enter"),
            sample_palette(), {c.initial});
        ASSERT_FALSE(editor.run()) << c.keys;
        EXPECT_EQ(editor.pc.host().remaining_steps(), 0u) << c.keys;
        EXPECT_EQ(state::palettes().colour_descriptions[0], c.stored)
            << c.initial << " / " << c.keys;
        const std::string file = editor.pc.read_text(kDescriptionName);
        EXPECT_EQ(file.substr(0, c.stored.size() + 2), c.stored + "\r\n") << c.keys;
        EXPECT_EQ(screen_text(25, 1, 40), padded(c.stored, 40).substr(0, 40)) << c.keys;
    }
}

TEST(DescriptionEditor, FileIsWrittenWholeOnEveryExit) {
    EditorPc editor("Right Ins Enter", sample_palette(), {"first"});
    editor.pc.write_text(kDescriptionName, "only one line\n");  // whatever was there goes
    ASSERT_FALSE(editor.run());
    std::string expected;
    for (int i = 0; i < 256; ++i)
        expected += (i == 0 ? "first" : "colour " + std::to_string(i)) + "\r\n";
    EXPECT_EQ(editor.pc.read_text(kDescriptionName), expected);
}

TEST(DescriptionEditor, PositionBarUnderTheEditColumnAndGoneAfterwards) {
    EditorPc editor("Ins Right Right dump:bar.raw Enter", sample_palette(), {""});
    ASSERT_FALSE(editor.run());
    const Dump dump = read_dump(editor.pc, "bar.raw");
    ASSERT_EQ(dump.memory.size(), 64000u);
    for (int x = 0; x < 320; ++x) {
        const bool under_column_3 = x >= 16 && x <= 23;
        EXPECT_EQ(dump.memory[static_cast<std::size_t>(320 * 199 + x)], under_column_3 ? 15 : 0)
            << x;
    }
    for (int x = 0; x < 320; ++x) EXPECT_EQ(pixel(x, 199), 0) << x;
}

}  // namespace
}  // namespace editor_test
