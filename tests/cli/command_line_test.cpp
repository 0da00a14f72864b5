// The options of the vgapal command.
#include "cli/command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cli::CommandLineError;
using cli::parse_command_line;

// Passes argument lists to parse_command_line and checks either the fields of the CommandLine it
// returns or the CommandLineError it throws. The lists hold only the arguments, with no program
// name in front. Accepted lists, the options that stand alone and refused lists each have their
// own test.
TEST(CommandLine, TakesEveryOptionInBothForms) {
    const cli::CommandLine a = parse_command_line({"--headless", "--keys", "k.txt", "--root",
                                                   "/tmp", "--printer", "|lpr -P x", "--scale", "2",
                                                   "--fullscreen", "--integer-scale", "--quiet"});
    EXPECT_TRUE(a.headless);
    EXPECT_EQ(a.keys_path, "k.txt");
    EXPECT_EQ(a.root, "/tmp");
    EXPECT_EQ(a.printer, "|lpr -P x");
    EXPECT_EQ(a.scale, 2);
    EXPECT_TRUE(a.fullscreen);
    EXPECT_TRUE(a.integer_scale);
    EXPECT_TRUE(a.quiet);
    EXPECT_TRUE(parse_command_line({"-q"}).quiet);

    // The value starts after the first '=', so --keys=a=b.txt gives the path a=b.txt.
    const cli::CommandLine b =
        parse_command_line({"--keys=a=b.txt", "--headless", "--scale=5", "--printer=out.txt"});
    EXPECT_EQ(b.keys_path, "a=b.txt");
    EXPECT_EQ(b.scale, 5);
    EXPECT_EQ(b.printer, "out.txt");

    // One FILE (the desktop's %f) names where to start.
    EXPECT_EQ(parse_command_line({"--scale", "2", "game/hills.prc"}).start_at, "game/hills.prc");
    EXPECT_EQ(parse_command_line({"--scale", "2"}).start_at, "");
}

TEST(CommandLine, HelpAndVersionNeedNothingElse) {
    EXPECT_TRUE(parse_command_line({"--help"}).help);
    EXPECT_TRUE(parse_command_line({"-h"}).help);
    // --headless without --keys is refused below, so this shows that --version lifts that demand.
    EXPECT_TRUE(parse_command_line({"--headless", "--version"}).version);
}

TEST(CommandLine, RefusesBadOptions) {
    // --headless and --keys each need the other, --scale must be a whole number within its limits,
    // and a switch takes no value.
    const std::vector<std::vector<std::string>> cases = {
        {"--headless"},
        {"--keys", "k.txt"},
        {"--headless", "--keys"},
        {"--headless", "--keys="},
        {"--scale", "0"},
        {"--scale", "17"},
        {"--scale", "2x"},
        {"--scale", ""},
        {"--root", ""},
        {"--fullscreen=yes"},
        {"--integer-scale=2"},
        {"--quiet=no"},
        {"--colour"},
        {"-x"},
        {"file.prc", "other.prc"},
    };
    for (const auto& args : cases) {
        EXPECT_THROW(parse_command_line(args), CommandLineError) << args[0];
    }
}

}  // namespace
