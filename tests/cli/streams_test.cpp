// The stream conventions of the commands: "-" as standard input and "-o -" as standard output,
// the format by --format or the extension, -n, -v and the progress line.
#include <gtest/gtest.h>

#include "interchange/dzv_codec.hpp"
#include "tests/support/batch_test_support.hpp"

namespace {

using batch_test::ConsoleSetting;
using batch_test::run;
using batch_test::Scratch;
using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(const std::string& s) {
    return {s.begin(), s.end()};
}

// HILL.PRC, HILL.DZV and the export's HILL.PCX and HILL.PNG.
void write_hill(const Scratch& s) {
    s.write("HILL.PRC", batch_test::six_bit_palette(3));
    s.write("HILL.DZV", interchange::encode_dzv(batch_test::background_pixels(1)));
    ASSERT_EQ(run({"export", "HILL.PRC"}, s.dir).status, 0);
    ASSERT_EQ(run({"export", "HILL.PRC", "-o", "HILL.PNG"}, s.dir).status, 0);
}

TEST(Streams, DashReadsStandardInputAndWritesStandardOutput) {
    Scratch s;
    write_hill(s);
    struct Case {
        std::vector<std::string> args;
        std::string input;     // the file standard input holds
        std::string expected;  // the file standard output must equal
    };
    const Case cases[] = {
        {{"import", "-"}, "HILL.PCX", "HILL.DZV"},
        {{"import", "-", "--palette", "HILL.PRC"}, "HILL.PNG", "HILL.DZV"},
        {{"import", "HILL.PCX", "-o", "-"}, "", "HILL.DZV"},
        {{"export", "-", "--background", "HILL.DZV"}, "HILL.PRC", "HILL.PCX"},
        {{"export", "HILL.PRC", "--background", "-", "-o", "-", "--format", "png"},
         "HILL.DZV",
         "HILL.PNG"},
        {{"palette", "put", "-", "--from", "HILL.PNG"}, "HILL.PRC", "HILL.PRC"},
    };
    for (const Case& c : cases) {
        ConsoleSetting setting;
        if (!c.input.empty()) setting.input = s.read(c.input);
        const auto r = run(c.args, s.dir, setting);
        EXPECT_EQ(r.status, 0) << c.args[0] << " " << c.args[1] << ": " << r.errors;
        EXPECT_TRUE(bytes_of(r.output) == s.read(c.expected)) << c.args[0] << " " << c.args[1];
    }
    EXPECT_FALSE(s.exists("-"));

    ConsoleSetting palette;
    palette.input = s.read("HILL.PRC");
    const auto act = run({"palette", "get", "-", "--format", "act"}, s.dir, palette);
    EXPECT_EQ(act.status, 0) << act.errors;
    EXPECT_EQ(run({"palette", "get", "HILL.PRC", "-o", "hill.act"}, s.dir).status, 0);
    EXPECT_EQ(act.output, s.read_text("hill.act"));
    const auto printed = run({"print", "-"}, s.dir, palette);
    EXPECT_EQ(printed.status, 0) << printed.errors;
    EXPECT_NE(printed.output.find("standard input"), std::string::npos) << printed.output;
    const auto info = run({"info", "-"}, s.dir, palette);
    EXPECT_EQ(info.output.rfind("-\n  size: 768\n  kind: raw palette\n", 0), 0u) << info.output;

    // Standard input can be read once only.
    EXPECT_EQ(run({"import", "-", "--palette", "-"}, s.dir, palette).status, 2);
    EXPECT_EQ(run({"info", "-", "-"}, s.dir, palette).status, 2);
}

TEST(Streams, FormatComesFromFormatOrAKnownExtension) {
    Scratch s;
    write_hill(s);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string written;  // the file that must now exist, empty for none
    };
    const Case cases[] = {
        {{"export", "HILL.PRC", "-o", "x.gif"}, 2, ""},
        {{"export", "HILL.PRC", "-o", "x.gif", "--format", "png"}, 0, "x.gif"},
        {{"export", "HILL.PRC", "--format", "tiff"}, 2, ""},
        {{"import", "HILL.PCX", "-o", "x.pcx"}, 2, ""},
        {{"import", "HILL.PCX", "-o", "x.bg", "--format", "dzv"}, 0, "x.bg"},
        {{"palette", "get", "HILL.PRC", "-o", "x.doc"}, 2, ""},
        {{"palette", "get", "HILL.PRC", "-o", "x.txt", "--format", "jasc"}, 0, "x.txt"},
        {{"palette", "get", "HILL.PRC", "-o", "x.pal", "--format", "riff"}, 0, "x.pal"},
        {{"palette", "get", "HILL.PRC", "--format", "bmp"}, 2, ""},
    };
    for (const Case& c : cases) {
        const auto before = s.names();
        const auto r = run(c.args, s.dir);
        EXPECT_EQ(r.status, c.status) << c.args[0] << " " << c.args.back() << ": " << r.errors;
        if (c.written.empty()) {
            EXPECT_EQ(s.names(), before) << c.args[0] << " " << c.args.back();
        } else {
            EXPECT_TRUE(s.exists(c.written)) << c.written;
        }
    }
    EXPECT_EQ(s.read("x.gif"), s.read("HILL.PNG"));
    EXPECT_EQ(s.read("x.bg"), s.read("HILL.DZV"));
    EXPECT_EQ(s.read_text("x.txt").rfind("JASC-PAL\r\n", 0), 0u);
    EXPECT_EQ(s.read_text("x.pal").substr(0, 4), "RIFF");
    // What palette get wrote, palette put reads back.
    s.write("BACK.PRC", Bytes(768, 0));
    EXPECT_EQ(run({"palette", "put", "BACK.PRC", "--from", "x.pal"}, s.dir).status, 0);
    EXPECT_EQ(s.read("BACK.PRC"), s.read("HILL.PRC"));
}

TEST(Streams, NoClobberKeepsOutputsAndVerboseNamesThem) {
    Scratch s;
    write_hill(s);
    s.write("HILL.DZV", Bytes{1, 2, 3});
    s.write("hill.gpl", Bytes{4});
    const auto kept = run({"import", "HILL.PCX", "-n", "-v"}, s.dir);
    EXPECT_EQ(kept.status, 0) << kept.errors;
    EXPECT_EQ(s.read("HILL.DZV"), (Bytes{1, 2, 3}));
    EXPECT_NE(kept.errors.find("vgapal import: kept HILL.DZV"), std::string::npos) << kept.errors;
    EXPECT_EQ(run({"palette", "get", "HILL.PRC", "-o", "hill.gpl", "--no-clobber"}, s.dir).status,
              0);
    EXPECT_EQ(s.read("hill.gpl"), Bytes{4});

    const auto written = run({"import", "HILL.PCX", "-v"}, s.dir);
    EXPECT_EQ(written.status, 0) << written.errors;
    EXPECT_EQ(written.errors, "vgapal import: wrote HILL.DZV\n");
    EXPECT_EQ(s.read("HILL.DZV").size(), 56874u);
    const auto quiet = run({"palette", "get", "HILL.PRC", "-o", "hill.gpl"}, s.dir);
    EXPECT_EQ(quiet.errors, "");
    EXPECT_NE(s.read("hill.gpl"), Bytes{4});
}

TEST(Streams, ProgressLineOnlyOnATerminalAndOnlyAfterASecond) {
    Scratch s;
    write_hill(s);
    std::vector<std::string> args{"import"};
    for (int i = 0; i < 6; ++i) {
        const std::string name = "P" + std::to_string(i) + ".PCX";
        s.write(name, s.read("HILL.PCX"));
        args.push_back(name);
    }
    ConsoleSetting terminal;
    terminal.terminal = true;
    const auto shown = run(args, s.dir, terminal);
    EXPECT_EQ(shown.status, 0) << shown.errors;
    EXPECT_NE(shown.errors.find("\rvgapal import: 6 of 6 files"), std::string::npos)
        << shown.errors;
    // Cleared at the end: blanks over the line, the cursor back at its start.
    EXPECT_EQ(shown.errors.substr(shown.errors.size() - 2), " \r");

    ConsoleSetting fast = terminal;
    fast.seconds_per_reading = 0.01;
    EXPECT_EQ(run(args, s.dir, fast).errors, "");
    EXPECT_EQ(run(args, s.dir).errors, "");  // not a terminal
}

}  // namespace
