// The keyboard services on a whole headless PC: read_key and poll_key with extended codes, the
// timed wait against the PC timer, and read_line's input rules and echo.
#include <gtest/gtest.h>

#include <string>

#include "platform/pc/keyboard.hpp"
#include "platform/pc/run_time_error.hpp"
#include "platform/pc/screen.hpp"
#include "tests/support/test_pc.hpp"

namespace {

using testing_support::TestPc;

// The characters of a row of the 80 x 25 text screen (mode 0 memory: character, attribute).
std::string text_row(TestPc& pc, int row) {
    const auto memory = pc.machine().vga.memory();
    std::string text;
    for (int column = 0; column < 80; ++column) {
        text.push_back(
            static_cast<char>(memory[static_cast<std::size_t>((row - 1) * 160 + column * 2)]));
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    return text;
}

TEST(ReadKey, GivesCharacterCodesAndExtendedCodes) {
    TestPc pc(
        "\"a\" Enter Esc Backspace Tab F1 F10 Home Up PgUp Left Right End Down PgDn Ins Del "
        "key:400");
    const platform::KeyCode expected[] = {97,  13,  27,  8,   9,   315, 324, 327, 328,
                                          329, 331, 333, 335, 336, 337, 338, 339, 400};
    for (const platform::KeyCode code : expected) EXPECT_EQ(platform::read_key(), code);
    EXPECT_THROW(platform::read_key(), platform::KeysRanOut);
}

TEST(PollKey, GivesNothingOneCharacterOrZeroAndScanCode) {
    TestPc pc;
    EXPECT_EQ(platform::poll_key(), "");
    pc.machine().keyboard.press('x');
    pc.machine().keyboard.press(platform::key::PgDn);
    EXPECT_EQ(platform::poll_key(), "x");
    EXPECT_EQ(platform::poll_key(), std::string("\0\x51", 2));
    EXPECT_EQ(platform::poll_key(), "");
}

TEST(WaitKeyOrTime, KeyAlreadyWaitingDoesNotEndTheWaitAndStaysUnread) {
    TestPc pc;
    pc.machine().keyboard.press('A');
    platform::wait_key_or_time(1);
    EXPECT_EQ(pc.host().ticks(), 18u);
    EXPECT_EQ(platform::poll_key(), "A");
}

TEST(WaitKeyOrTime, NewKeyEndsTheWaitEarly) {
    TestPc pc("wait:0.5 \"B\" Esc");
    pc.machine().keyboard.press('A');
    platform::wait_key_or_time(1);
    EXPECT_EQ(pc.host().ticks(), 9u);
    EXPECT_EQ(platform::poll_key(), "A");
    EXPECT_EQ(platform::poll_key(), "B");
    EXPECT_EQ(pc.host().remaining_steps(), 1u);
}

TEST(WaitKeyOrTime, SecondsAreEighteenTicksEach) {
    TestPc pc("wait:10 Esc");
    platform::wait_key_or_time(3);
    EXPECT_EQ(pc.host().ticks(), 54u);
    EXPECT_TRUE(pc.machine().keyboard.empty());
}

TEST(WaitKeyOrTime, ZeroSecondsWaitsForAKeyWithoutLimit) {
    TestPc pc("wait:100 Enter");
    platform::wait_key_or_time(0);
    EXPECT_EQ(pc.host().ticks(), 1820u);
    EXPECT_EQ(platform::poll_key(), "\r");
    EXPECT_THROW(platform::wait_key_or_time(0), platform::KeysRanOut);
}

TEST(WaitKeyOrTime, NegativeSecondsAreAnIllegalFunctionCall) {
    TestPc pc;
    EXPECT_THROW(platform::wait_key_or_time(-1), platform::RunTimeError);
}

TEST(ReadLine, AppliesTheInputRules) {
    const struct {
        const char* typed;  // key script of the typed line, Enter added
        const char* answer;
    } cases[] = {
        {"\"  yes  \"", "yes"},
        {"Tab Space \"n o\"", "n o"},
        {R"("\"a, b\"")", "a, b"},
        {R"("  \" padded \"  ")", " padded "},
        {R"("\"open, quote")", "open, quote"},
        {R"("say \"hi\"")", "say \"hi\""},
        {"\"abc\" Backspace Backspace \"x\"", "ax"},
        {"Backspace \"a\"", "a"},
        {"\"a\" Up F1 Del key:0 key:27 \"b\"", "ab"},
        {"", ""},
    };
    for (const auto& c : cases) {
        TestPc pc(std::string(c.typed) + " Enter");
        EXPECT_EQ(platform::read_line("Q"), c.answer) << c.typed;
    }
}

TEST(ReadLine, EchoesThePromptAndTheLineThenEndsTheLine) {
    TestPc pc("\"Yes\" Enter");
    platform::move_text_cursor(22, 3);
    EXPECT_EQ(platform::read_line("SAVE PALETTE Y/N "), "Yes");
    EXPECT_EQ(text_row(pc, 22), "  SAVE PALETTE Y/N ? Yes");
    EXPECT_EQ(pc.machine().vga.cursor_row(), 23);
    EXPECT_EQ(pc.machine().vga.cursor_column(), 1);
}

TEST(ReadLine, CommaOutsideQuotesAsksAgain) {
    TestPc pc("\"a,b\" Enter \"\\\"ab\\\"c\" Enter \"ok\" Enter");
    EXPECT_EQ(platform::read_line("Name"), "ok");
    EXPECT_EQ(text_row(pc, 1), "Name? a,b");
    EXPECT_EQ(text_row(pc, 2), "Redo from start");
    EXPECT_EQ(text_row(pc, 3), "Name? \"ab\"c");
    EXPECT_EQ(text_row(pc, 4), "Redo from start");
    EXPECT_EQ(text_row(pc, 5), "Name? ok");
}

TEST(ReadLine, BackspaceErasesOnScreenAcrossARowBreak) {
    TestPc pc("\"abc\" Backspace Backspace \"z\" Backspace Enter");
    EXPECT_EQ(platform::read_line(std::string(76, '-')), "a");
    EXPECT_EQ(text_row(pc, 1), std::string(76, '-') + "? a");
    EXPECT_EQ(text_row(pc, 2), "");
}

TEST(ReadLine, ExtendedKeysAndControlKeysAreNotEchoed) {
    TestPc pc("\"a\" F1 Up Esc \"b\" Enter");
    EXPECT_EQ(platform::read_line(""), "ab");
    EXPECT_EQ(text_row(pc, 1), "? ab");
}

}  // namespace
