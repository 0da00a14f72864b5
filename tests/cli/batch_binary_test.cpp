// The built vgapal binary runs the commands with no window: the output, the exit status and the
// messages on standard error as a shell sees them.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/batch_test_support.hpp"

namespace {

using batch_test::quoted;
using batch_test::Scratch;
using batch_test::shell_output;

std::filesystem::path binary() {
    return std::filesystem::path(VGAPAL_BINARY_DIR) / "vgapal";
}

// Runs the binary in `dir` with no display to open a window on; standard error joins the output.
std::string vgapal(const Scratch& dir, const std::string& args, int* status) {
    const std::string out =
        shell_output("cd " + quoted(dir.dir) + " && env -u DISPLAY -u WAYLAND_DISPLAY " +
                         quoted(binary()) + " " + args + " 2>&1",
                     status);
    *status = WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    return out;
}

TEST(Binary, RunsCommandsWithoutAWindowAndReportsFailures) {
    if (!std::filesystem::exists(binary())) GTEST_SKIP() << "no binary at " << binary();
    Scratch s;
    s.write("PAL.PRC", batch_test::six_bit_palette(2));
    int status = -1;
    const std::string gpl = vgapal(s, "palette get PAL.PRC", &status);
    EXPECT_EQ(status, 0) << gpl;
    EXPECT_EQ(gpl.rfind("GIMP Palette\nName: PAL\n", 0), 0u) << gpl;

    const std::string help = vgapal(s, "export --help", &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(help.find("Usage: vgapal export PALETTE"), std::string::npos) << help;

    s.write("broken.pcx", std::vector<std::uint8_t>(200, 0));
    const std::string refused = vgapal(s, "import broken.pcx", &status);
    EXPECT_EQ(status, 1);
    // "backgorund": misspelt on purpose, as the import task's message has always read.
    EXPECT_NE(refused.find("vgapal import: broken.pcx is not a valid backgorund"),
              std::string::npos)
        << refused;
    EXPECT_FALSE(s.exists("broken.dzv"));

    const std::string usage = vgapal(s, "info", &status);
    EXPECT_EQ(status, 2) << usage;
}

TEST(Binary, PipesThroughStandardInputAndOutput) {
    if (!std::filesystem::exists(binary())) GTEST_SKIP() << "no binary at " << binary();
    Scratch s;
    s.write("PAL.PRC", batch_test::six_bit_palette(2));
    int status = -1;
    const std::string out = vgapal(
        s, "palette get - --format act < PAL.PRC | " + quoted(binary()) + " info -", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("-\n  size: 768\n  kind: raw palette\n  palette_colours: 256\n"),
              std::string::npos)
        << out;
}

}  // namespace
