// The key script parser: every token kind, comments, quoted text, and errors naming the line.
#include "platform/host/key_script.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using platform::KeyScriptError;
using platform::parse_key_script;
using platform::ScriptStep;
using Kind = ScriptStep::Kind;

// Flattens a script to the codes of its steps, so a test can compare one vector. A step of another
// kind is reported together with the script, but the loop goes on. A KeyScriptError is not caught
// here and fails the calling test.
std::vector<platform::KeyCode> keys_of(const std::string& script) {
    std::vector<platform::KeyCode> keys;
    for (const ScriptStep& step : parse_key_script(script)) {
        EXPECT_EQ(step.kind, Kind::Key) << script;
        keys.push_back(step.key);
    }
    return keys;
}

// Names match in any case ("enter", "ESC", "f10"), but a single character keeps its own: "R" and
// "r" give different codes. The function keys are numbered in a row from F1 at 315, so F5 is 315 +
// 4 = 319 and F10 is 315 + 9 = 324.
TEST(KeyScript, KeyNamesGiveTheirKeyCodes) {
    const struct {
        const char* name;
        platform::KeyCode code;
    } cases[] = {
        {"Enter", 13}, {"Esc", 27},   {"Tab", 9},    {"Backspace", 8}, {"Space", 32},
        {"Up", 328},   {"Down", 336}, {"Left", 331}, {"Right", 333},   {"Home", 327},
        {"End", 335},  {"PgUp", 329}, {"PgDn", 337}, {"Ins", 338},     {"Del", 339},
        {"F1", 315},   {"F2", 316},   {"F5", 319},   {"F9", 323},      {"F10", 324},
        {"enter", 13}, {"ESC", 27},   {"f10", 324},  {"R", 'R'},       {"r", 'r'},
        {"5", '5'},    {",", ','},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keys_of(c.name), std::vector<platform::KeyCode>{c.code}) << c.name;
    }
}

TEST(KeyScript, QuotedTextTypesEachCharacter) {
    EXPECT_EQ(keys_of("\"Ab 1\""), (std::vector<platform::KeyCode>{'A', 'b', ' ', '1'}));
    EXPECT_EQ(
        keys_of(R"("say \"hi\" \\ # no comment")"),
        (std::vector<platform::KeyCode>{'s', 'a', 'y', ' ', '"', 'h', 'i', '"', ' ', '\\', ' ', '#',
                                        ' ', 'n', 'o', ' ', 'c', 'o', 'm', 'm', 'e', 'n',  't'}));
    // A backslash before any character other than a quote or a backslash is expected to stay, so
    // a\b is three keys and not two.
    EXPECT_EQ(keys_of(R"("a\b")"), (std::vector<platform::KeyCode>{'a', '\\', 'b'}));
    // Empty quotes are valid and type nothing; they are not a bad token.
    EXPECT_EQ(keys_of("\"\""), std::vector<platform::KeyCode>{});
    // The code must be 233. Where char is signed, widening the byte without going through unsigned
    // char would give -23.
    EXPECT_EQ(keys_of("\"\xE9\""), std::vector<platform::KeyCode>{0xE9});  // a byte above 127
}

TEST(KeyScript, RawKeysWaitsSnapsAndDumps) {
    // Digits may be missing on one side of the decimal point (".25", "3."), though not on both:
    // "wait:." is among the bad tokens below. 65535 is the largest raw key, as 65536 is refused
    // there.
    const auto steps = parse_key_script(
        "key:0 key:315 key:65535 wait:2 wait:0.5 wait:.25 wait:3. wait:0 "
        "snap:shots/menu.png dump:menu.bin");
    // Fatal on a wrong count, because the fixed indices below would otherwise read past the end of
    // the vector.
    ASSERT_EQ(steps.size(), 10u);
    EXPECT_EQ(steps[0].key, 0);
    EXPECT_EQ(steps[1].key, 315);
    EXPECT_EQ(steps[2].key, 65535);
    const double waits[] = {2.0, 0.5, 0.25, 3.0, 0.0};
    // The five waits follow the three keys, so they are steps 3 to 7.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(steps[3 + i].kind, Kind::Wait);
        EXPECT_DOUBLE_EQ(steps[3 + i].seconds, waits[i]);
    }
    EXPECT_EQ(steps[8].kind, Kind::Snap);
    EXPECT_EQ(steps[8].path, "shots/menu.png");
    EXPECT_EQ(steps[9].kind, Kind::Dump);
    EXPECT_EQ(steps[9].path, "menu.bin");
}

TEST(KeyScript, MouseStepsCarryTheirPositionAndWheelSteps) {
    using PointerKind = platform::PointerEvent::Kind;
    // The position 9999 is accepted although it lies far outside the emulated screen: the parser
    // limits only the number itself, and 10000 is refused below. Wheel steps carry a sign, and
    // clicks leave wheel_steps at 0.
    const auto steps =
        parse_key_script("click:40,26 DCLICK:0,0 wheel:3@20,124 wheel:-12@639,399 click:9999,1");
    const struct {
        PointerKind kind;
        int x, y, steps;
    } expected[] = {
        {PointerKind::Click, 40, 26, 0},  {PointerKind::DoubleClick, 0, 0, 0},
        {PointerKind::Wheel, 20, 124, 3}, {PointerKind::Wheel, 639, 399, -12},
        {PointerKind::Click, 9999, 1, 0},
    };
    ASSERT_EQ(steps.size(), std::size(expected));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].kind, Kind::Pointer) << i;
        EXPECT_EQ(steps[i].pointer.kind, expected[i].kind) << i;
        EXPECT_EQ(steps[i].pointer.x, expected[i].x) << i;
        EXPECT_EQ(steps[i].pointer.y, expected[i].y) << i;
        EXPECT_EQ(steps[i].pointer.wheel_steps, expected[i].steps) << i;
    }
}

// The window's own steps: its picture at the default size or a given one, F11 (the information
// line on or off, never a key of the program) and a file dropped on it.
TEST(KeyScript, WindowPicturesTheLineAndDrops) {
    // The size between "window:" and the path is optional, and the ending .PNG is accepted in
    // capitals too.
    const auto steps = parse_key_script(
        "window:shots/w.png window:1366x768:wide.PNG F11 f11 drop:palettes/castle.gpl");
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].kind, Kind::Window);
    EXPECT_EQ(steps[0].path, "shots/w.png");
    // Width 0 marks a window step that was given no size.
    EXPECT_EQ(steps[0].width, 0);
    EXPECT_EQ(steps[1].kind, Kind::Window);
    EXPECT_EQ(steps[1].path, "wide.PNG");
    EXPECT_EQ(steps[1].width, 1366);
    EXPECT_EQ(steps[1].height, 768);
    EXPECT_EQ(steps[2].kind, Kind::InfoLine);
    EXPECT_EQ(steps[3].kind, Kind::InfoLine);
    // A drop travels as a pointer event, with the file's path in host_path instead of in the
    // step's own path.
    EXPECT_EQ(steps[4].kind, Kind::Pointer);
    EXPECT_EQ(steps[4].pointer.kind, platform::PointerEvent::Kind::Drop);
    EXPECT_EQ(steps[4].pointer.host_path, "palettes/castle.gpl");
}

TEST(KeyScript, CommentsAndWhiteSpaceSeparateNothingElse) {
    // A # ends the token before it even without a blank, so "F1#Tab" gives only F1 (315). The
    // carriage return of a \r\n line end counts as white space and does not stick to "Up".
    EXPECT_EQ(keys_of("# a comment Enter\n\tUp\r\n  Down # Esc\n#\nF1#Tab"),
              (std::vector<platform::KeyCode>{328, 336, 315}));
    EXPECT_TRUE(parse_key_script("").empty());
    EXPECT_TRUE(parse_key_script("   \n# only a comment").empty());
    // A byte order mark that an editor put at the start is not part of the first key.
    EXPECT_EQ(keys_of("\xEF\xBB\xBF"
                      "Enter Esc"),
              (std::vector<platform::KeyCode>{13, 27}));
    EXPECT_EQ(keys_of("\xEF\xBB\xBF"
                      "# comment\nEsc"),
              (std::vector<platform::KeyCode>{27}));
}

TEST(KeyScript, BadTokensNameTheirLine) {
    const struct {
        const char* script;
        const char* line;
    } cases[] = {
        {"Enter\nEnterr", "line 2:"},
        {"Enter\n\n  F13", "line 3:"},
        {"key:65536", "line 1:"},
        {"\n key:-1", "line 2:"},
        {"key:", "line 1:"},
        {"key:12a", "line 1:"},
        {"key:0x10", "line 1:"},
        {"wait:", "line 1:"},
        {"wait:-1", "line 1:"},
        {"wait:1e3", "line 1:"},
        {"wait:1.2.3", "line 1:"},
        {"wait:.", "line 1:"},
        {"wait:2000000", "line 1:"},
        {"snap:", "line 1:"},
        {"snap:shot.bmp", "line 1:"},
        {"snap:.png", "line 1:"},
        {"dump:", "line 1:"},
        {"window:", "line 1:"},
        {"window:shot.bmp", "line 1:"},
        {"window:960x720:", "line 1:"},
        {"window:10x10:small.png", "line 1:"},
        {"window:960:a.png", "line 1:"},
        {"window:axb:a.png", "line 1:"},
        {"drop:", "line 1:"},
        {"paste:x", "line 1:"},
        {"Up\n\"open\nquote", "line 2:"},
        {"\"two\nlines\"x", "line 2:"},
        {"# comment \"\nEnter \"", "line 2:"},
        {"click:", "line 1:"},
        {"click:1", "line 1:"},
        {"\nclick:1,", "line 2:"},
        {"click:-1,5", "line 1:"},
        {"click:1,2,3", "line 1:"},
        {"dclick:10000,1", "line 1:"},
        {"wheel:1", "line 1:"},
        {"wheel:0@1,1", "line 1:"},
        {"wheel:1000@1,1", "line 1:"},
        {"wheel:+1@1,1", "line 1:"},
        {"wheel:1@1", "line 1:"},
        {"wheel:-@1,1", "line 1:"},
    };
    for (const auto& c : cases) {
        try {
            parse_key_script(c.script);
            // Not fatal, so one wrongly accepted script does not hide the cases after it.
            ADD_FAILURE() << "accepted: " << c.script;
        } catch (const KeyScriptError& error) {
            EXPECT_NE(std::string(error.what()).find(c.line), std::string::npos)
                << c.script << " -> " << error.what();
        }
    }
}

TEST(KeyScript, LongBadTokenIsShownShortened) {
    try {
        parse_key_script(std::string(100000, 'x'));
        FAIL() << "accepted";
    } catch (const KeyScriptError& error) {
        // The limit holds for the whole message, so the 100000 characters of the token can appear
        // only in part.
        EXPECT_LT(std::string(error.what()).size(), 200u);
    }
}

// Arbitrary bytes never crash the parser: they give steps or a KeyScriptError.
TEST(KeyScript, ArbitraryInputParsesOrFailsCleanly) {
    // The fixed seed gives the same scripts on every run, so a failing round can be repeated.
    std::mt19937 random(12345);
    const std::string alphabet = "\"\\#:. \n\t0123456789keywaitsnapdumpEnterF1x.png\x00\xff";
    for (int round = 0; round < 2000; ++round) {
        std::string script;
        // Lengths run from 0 to 39, which includes the empty script.
        const int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i) {
            // Even rounds take any byte value; odd rounds draw from the characters of real tokens,
            // which makes it likelier to get past the first check of a token.
            script.push_back(round % 2 == 0 ? static_cast<char>(random() % 256)
                                            : alphabet[random() % alphabet.size()]);
        }
        try {
            for (const ScriptStep& step : parse_key_script(script)) {
                // The ranges are checked only for scripts that parse, and they are the same limits
                // that the bad tokens key:65536, key:-1 and wait:-1 probe one by one.
                if (step.kind == Kind::Key) {
                    EXPECT_GE(step.key, 0);
                    EXPECT_LE(step.key, 65535);
                }
                if (step.kind == Kind::Wait) {
                    EXPECT_GE(step.seconds, 0.0);
                }
            }
        } catch (const KeyScriptError&) {
        }
    }
}

}  // namespace
