// vgapal palette get, palette put and print: the palettes a file gives to and takes from other
// tools, checked with those tools' own readers where there are some.
#include <gtest/gtest.h>

#include "editor/printout.hpp"
#include "interchange/act_palette.hpp"
#include "interchange/exchange_palette.hpp"
#include "interchange/gpl_palette.hpp"
#include "interchange/jasc_palette.hpp"
#include "state/program_state.hpp"
#include "tests/support/batch_test_support.hpp"
#include "tests/support/test_pc.hpp"

namespace {

using batch_test::run;
using batch_test::Scratch;

// A palette in GIMP's own layout, as GIMP writes it.
std::string gimp_palette(const std::vector<interchange::Rgb8>& colours) {
    std::string text = "GIMP Palette\nName: From GIMP\nColumns: 16\n#\n";
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const auto field = [](int v) {
            const std::string digits = std::to_string(v);
            return std::string(3 - digits.size(), ' ') + digits;
        };
        text += field(colours[i][0]) + " " + field(colours[i][1]) + " " + field(colours[i][2]) +
                "\tColour " + std::to_string(i) + "\n";
    }
    return text;
}

std::vector<interchange::Rgb8> spread_colours(std::size_t count) {
    std::vector<interchange::Rgb8> colours;
    for (std::size_t i = 0; i < count; ++i) {
        colours.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                           static_cast<std::uint8_t>(i * 97 % 256)});
    }
    return colours;
}

TEST(PalettePut, GimpPaletteIntoAPrcGivesTheLevelsDividedBy4AndKeepsTheFront) {
    Scratch s;
    const auto old_palette = batch_test::six_bit_palette(1);
    s.write("HILL.PRC", batch_test::prc_file(old_palette, 1000));
    const auto colours = spread_colours(256);
    s.write_text("from-gimp.gpl", gimp_palette(colours));

    const auto r = run({"palette", "put", "HILL.PRC", "--from", "from-gimp.gpl"}, s.dir);
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto file = s.read("HILL.PRC");
    ASSERT_EQ(file.size(), 1768u);
    const auto front = batch_test::prc_file(old_palette, 1000);
    EXPECT_TRUE(std::equal(front.begin(), front.begin() + 1000, file.begin()));
    for (std::size_t i = 0; i < 768; ++i) {
        ASSERT_EQ(file[1000 + i], colours[i / 3][i % 3] / 4) << "byte " << i;
    }

    // Read back as GIMP's format, the levels widened: v / 4 * 4 + 3 (0 stays 0).
    const auto back = run({"palette", "get", "HILL.PRC"}, s.dir);
    ASSERT_EQ(back.status, 0) << back.errors;
    const interchange::ExchangePalette gpl =
        interchange::read_gpl(batch_test::bytes_of(back.output));
    ASSERT_EQ(gpl.colours.size(), 256u);
    for (std::size_t i = 0; i < 256; ++i) {
        for (std::size_t c = 0; c < 3; ++c) {
            const int six = colours[i][c] / 4;
            ASSERT_EQ(gpl.colours[i][c], six == 0 ? 0 : 4 * six + 3) << i;
            ASSERT_EQ(gpl.colours[i][c] / 4, six) << i;
        }
    }
}

TEST(PalettePut, ASourceWithFewColoursChangesOnlyThoseEntries) {
    Scratch s;
    const auto old_palette = batch_test::six_bit_palette(2);
    s.write("A.PRC", old_palette);
    s.write_text("four.pal",
                 "JASC-PAL\r\n0100\r\n4\r\n255 255 255\r\n0 0 0\r\n8 9 10\r\n100 101 102\r\n");
    const auto r = run({"palette", "put", "A.PRC", "--from", "four.pal"}, s.dir);
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto file = s.read("A.PRC");
    const std::vector<std::uint8_t> first{63, 63, 63, 0, 0, 0, 2, 2, 2, 25, 25, 25};
    EXPECT_TRUE(std::equal(first.begin(), first.end(), file.begin()));
    EXPECT_TRUE(std::equal(old_palette.begin() + 12, old_palette.end(), file.begin() + 12));
}

TEST(PalettePut, TakesThePaletteOfPcxPngActAndAnotherPaletteFile) {
    Scratch s;
    batch_test::python(
        "from PIL import Image\n"
        "im = Image.new('P', (8, 2))\n"
        "im.putpalette([v for i in range(256) for v in (i, 255 - i, 40)])\n"
        "im.save(" +
        batch_test::quoted(s.path("pic.pcx")) +
        ")\n"
        "im.save(" +
        batch_test::quoted(s.path("pic.png")) + ")\n");
    std::vector<std::uint8_t> act;
    for (int i = 0; i < 256; ++i)
        act.insert(act.end(),
                   {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 40});
    s.write("pic.act", act);
    const auto other = batch_test::six_bit_palette(7);
    s.write("OTHER.PRC", batch_test::prc_file(other, 5));

    for (const char* source : {"pic.pcx", "pic.png", "pic.act"}) {
        s.write("T.PRC", batch_test::prc_file(batch_test::six_bit_palette(3), 10));
        const auto r = run({"palette", "put", "T.PRC", "--from", source}, s.dir);
        ASSERT_EQ(r.status, 0) << source << ": " << r.errors;
        const auto file = s.read("T.PRC");
        for (std::size_t i = 0; i < 256; ++i) {
            ASSERT_EQ(file[10 + 3 * i], i / 4) << source << " " << i;
            ASSERT_EQ(file[10 + 3 * i + 1], (255 - i) / 4) << source << " " << i;
            ASSERT_EQ(file[10 + 3 * i + 2], 10) << source << " " << i;
        }
    }
    // A palette file's levels go over as they stand.
    ASSERT_EQ(run({"palette", "put", "T.PRC", "--from", "OTHER.PRC"}, s.dir).status, 0);
    const auto file = s.read("T.PRC");
    EXPECT_TRUE(std::equal(other.begin(), other.end(), file.begin() + 10));
}

TEST(PalettePut, FailuresLeaveTheFileAsItWasWithNoTemporaryFileBehind) {
    Scratch s;
    const auto original = batch_test::prc_file(batch_test::six_bit_palette(4), 3);
    s.write("K.PRC", original);
    s.write("short.prc", std::vector<std::uint8_t>(767, 1));
    s.write_text("broken.gpl", "GIMP Palette\n1 2 three\n");
    s.write_text("nothing.gpl", "not a palette at all");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"palette", "put", "K.PRC", "--from", "broken.gpl"}, 1, "broken.gpl: line 2"},
        {{"palette", "put", "K.PRC", "--from", "missing.gpl"}, 1, "missing.gpl"},
        {{"palette", "put", "K.PRC", "--from", "short.prc"}, 1, "shorter than 768"},
        {{"palette", "put", "short.prc", "--from", "K.PRC"}, 1, "short.prc: holds no palette"},
        {{"palette", "put", "K.PRC"}, 2, "needs --from"},
        {{"palette", "put", "K.PRC", "--from"}, 2, "--from needs a value"},
        {{"palette", "put", "K.PRC", "--from", "x", "--bogus"}, 2, "unknown option '--bogus'"},
    };
    for (const Case& c : cases) {
        const auto r = run(c.args, s.dir);
        EXPECT_EQ(r.status, c.status) << c.args.back();
        EXPECT_NE(r.errors.find("vgapal palette put: "), std::string::npos) << r.errors;
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
        EXPECT_EQ(s.read("K.PRC"), original);
    }
    EXPECT_EQ(s.names(),
              (std::vector<std::string>{"K.PRC", "broken.gpl", "nothing.gpl", "short.prc"}));
}

TEST(PaletteGet, GplNamesTheColoursByTheDescriptionFileBesideThePalette) {
    Scratch s;
    s.write("hill.prc", batch_test::six_bit_palette(5));
    std::string descriptions;
    for (int i = 0; i < 256; ++i) descriptions += "colour number " + std::to_string(i) + "\r\n";
    descriptions.replace(0, 15, "sky \x01 \x82t\xE9");  // code page 437: ☺, é, Θ
    s.write_text("HILL.CDT", descriptions);
    const auto r = run({"palette", "get", "hill.prc", "-o", "hill.gpl"}, s.dir);
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_TRUE(r.output.empty());
    const interchange::ExchangePalette gpl = interchange::read_gpl(s.read("hill.gpl"));
    EXPECT_EQ(gpl.title, "hill");
    ASSERT_EQ(gpl.names.size(), 256u);
    EXPECT_EQ(gpl.names[0], "sky ☺ étΘ");
    EXPECT_EQ(gpl.names[255], "colour number 255");

    // Pillow's GIMP reader takes it, levels as the export widens them.
    EXPECT_EQ(batch_test::pillow_gpl_check(
                  s.path("hill.gpl"), batch_test::widened_levels(batch_test::six_bit_palette(5))),
              "ok\n");
}

TEST(PaletteGet, SwatchSheetOpensInPillowWithEachColourInItsCell) {
    Scratch s;
    const auto palette = batch_test::six_bit_palette(6);
    s.write("P.PRC", batch_test::prc_file(palette, 64));
    ASSERT_EQ(run({"palette", "get", "P.PRC", "-o", "sheet.png"}, s.dir).status, 0);
    const std::string out = batch_test::python(
        "from PIL import Image\n"
        "im = Image.open(" +
        batch_test::quoted(s.path("sheet.png")) +
        ").convert('RGB')\n"
        "print(im.size[0], im.size[1])\n"
        "for i in range(256):\n"
        "    x, y = (i % 16) * 16, (i // 16) * 16\n"
        "    corners = {im.getpixel((x, y)), im.getpixel((x + 15, y + 15)), im.getpixel((x + 8, y "
        "+ 3))}\n"
        "    assert len(corners) == 1, (i, corners)\n"
        "    print(*corners.pop())\n");
    std::string expected = "256 256\n";
    for (std::size_t i = 0; i < 256; ++i) {
        for (std::size_t c = 0; c < 3; ++c) {
            const int v = palette[3 * i + c];
            expected += std::to_string(v == 0 ? 0 : 4 * v + 3) + (c < 2 ? " " : "\n");
        }
    }
    EXPECT_EQ(out, expected);
}

TEST(PaletteGet, EachFormatByItsExtension) {
    Scratch s;
    auto palette = batch_test::six_bit_palette(8);
    s.write("F.PRC", batch_test::prc_file(palette, 100));
    for (const char* out : {"f.pal", "f.act", "f.raw", "f.VGA"}) {
        ASSERT_EQ(run({"palette", "get", "F.PRC", "-o", out}, s.dir).status, 0) << out;
    }
    const auto jasc = interchange::read_jasc(s.read("f.pal"));
    const auto act = interchange::read_act(s.read("f.act"));
    ASSERT_EQ(jasc.colours.size(), 256u);
    EXPECT_EQ(jasc.colours, act.colours);
    EXPECT_EQ(jasc.colours[1][0], palette[3] == 0 ? 0 : 4 * palette[3] + 3);
    EXPECT_EQ(s.read("f.raw"), palette);
    EXPECT_EQ(s.read("f.VGA"), palette);

    // And each comes back into a palette file as the same 6-bit levels.
    for (const char* source : {"f.pal", "f.act", "f.raw"}) {
        s.write("G.PRC", std::vector<std::uint8_t>(768, 0));
        ASSERT_EQ(run({"palette", "put", "G.PRC", "--from", source}, s.dir).status, 0) << source;
        EXPECT_EQ(s.read("G.PRC"), palette) << source;
    }
}

TEST(PaletteGet, Errors) {
    Scratch s;
    auto palette = batch_test::six_bit_palette(9);
    palette[3 * 200 + 1] = 64;
    s.write("WIDE.PRC", palette);
    s.write("tiny.prc", std::vector<std::uint8_t>(100));
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"palette", "get", "WIDE.PRC"}, 1, "colour 200 has a level of 64"},
        {{"palette", "get", "tiny.prc"}, 1, "shorter than 768 bytes"},
        {{"palette", "get", "none.prc"}, 1, "none.prc: No such file"},
        {{"palette", "get", "WIDE.PRC", "-o", "x.bmp"}, 2, "cannot tell the format of x.bmp"},
        {{"palette", "get"}, 2, "needs one FILE"},
        {{"palette", "fetch"}, 2, "unknown word 'fetch'"},
    };
    for (const Case& c : cases) {
        const auto r = run(c.args, s.dir);
        EXPECT_EQ(r.status, c.status) << c.args.back();
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
        EXPECT_TRUE(r.output.empty());
    }
    // The raw 6-bit format takes any level as it stands.
    ASSERT_EQ(run({"palette", "get", "WIDE.PRC", "-o", "w.raw"}, s.dir).status, 0);
    EXPECT_EQ(s.read("w.raw"), palette);
    EXPECT_FALSE(s.exists("x.bmp"));
}

TEST(Print, IsTheF6PrintoutWithTheFullPathInTheTitle) {
    Scratch s;
    const auto palette = batch_test::six_bit_palette(10);
    s.write("PAL.PRC", batch_test::prc_file(palette, 20));
    const auto r = run({"print", "PAL.PRC"}, s.dir);
    ASSERT_EQ(r.status, 0) << r.errors;

    std::string reference;
    {
        testing_support::TestPc pc;
        pc.machine().clock = batch_test::fixed_time;
        std::copy(palette.begin(), palette.end(), state::palettes().working_palette.begin());
        state::shell().palette_path = "C:\\PAL.PRC";
        editor::print_palette();
        reference = pc.read_text("printer.out");
    }
    const std::string title =
        "Palette for " + (s.dir / "PAL.PRC").string() + " 03-04-2026 05:06:07\r\n";
    ASSERT_EQ(r.output.substr(0, title.size()), title);
    const std::size_t reference_title_end = reference.find("\r\n") + 2;
    EXPECT_EQ(r.output.substr(title.size()), reference.substr(reference_title_end));
    EXPECT_EQ(r.output.back(), '\f');

    ASSERT_EQ(run({"print", "PAL.PRC", "-o", "table.txt"}, s.dir).status, 0);
    EXPECT_EQ(s.read_text("table.txt"), r.output);
    const auto bad = run({"print", "nothing.prc"}, s.dir);
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.errors.find("nothing.prc"), std::string::npos);
}

}  // namespace
