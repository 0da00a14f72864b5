// palette put into every kind of file: each gets the palette where and as its own kind keeps it,
// every other byte as it was, checked with the readers of Pillow and netpbm where they read the
// kind; the kinds that hold no palette are refused and left alone; --raw; print and export of
// any palette.
#include <gtest/gtest.h>

#include "interchange/act_palette.hpp"
#include "interchange/dzv_codec.hpp"
#include "interchange/exchange_palette.hpp"
#include "interchange/gpl_palette.hpp"
#include "interchange/jasc_palette.hpp"
#include "interchange/riff_palette.hpp"
#include "tests/background/pcx_fixtures.hpp"
#include "tests/support/batch_test_support.hpp"
#include "tests/support/gimp_palette.hpp"

namespace {

using batch_test::python;
using batch_test::quoted;
using batch_test::run;
using batch_test::Scratch;
using Bytes = std::vector<std::uint8_t>;
using interchange::Rgb8;

// 256 colours of 8-bit levels, each level one that 6 bits cannot hold.
std::vector<Rgb8> new_colours() {
    std::vector<Rgb8> colours;
    for (int i = 0; i < 256; ++i) {
        colours.push_back({static_cast<std::uint8_t>(i * 5 % 256 | 1),
                           static_cast<std::uint8_t>((255 - i) | 2),
                           static_cast<std::uint8_t>(i * 11 % 256 | 1)});
    }
    return colours;
}

// The table of a printout: all but its first line, which names the file printed.
std::string table_of(const std::string& printout) {
    return printout.substr(printout.find("\r\n"));
}

// "r, g, b, ..." of the colours, for Python.
std::string python_list(const std::vector<Rgb8>& colours) {
    std::string out;
    for (const Rgb8& c : colours) {
        for (auto level : c) out += std::to_string(level) + ", ";
    }
    return "[" + out + "]";
}

// Python that makes `p`, a palette picture of Pillow's of 9 x 3 pixels: entry i is
// (i, i, 255 - i), and row 1 has the indices 0, 30, ..., 240.
constexpr const char* kPillowPicture =
    "from PIL import Image\n"
    "p = Image.new('P', (9, 3))\n"
    "p.putpalette([v for i in range(256) for v in (i, i, 255 - i)])\n"
    "for x in range(9): p.putpixel((x, 1), 30 * x)\n";

TEST(PaletteTargets, APcxGetsItsPaletteInItsOwnPlaceAndKeepsItsPicture) {
    Scratch s;
    s.write_text("new.gpl", testing_support::gimp_palette(new_colours(), "new"));
    python(std::string(kPillowPicture) + "p.save(" + quoted(s.path("pillow.pcx")) + ")\n");
    const Bytes before = s.read("pillow.pcx");
    const auto r = run({"palette", "put", "pillow.pcx", "--from", "new.gpl"}, s.dir);
    ASSERT_EQ(r.status, 0) << r.errors;
    const Bytes after = s.read("pillow.pcx");
    ASSERT_EQ(after.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.end() - 768, after.begin()));
    // Pillow reads the new 8-bit levels as they stand, and the same pixels.
    EXPECT_EQ(python("from PIL import Image\n"
                     "im = Image.open(" +
                     quoted(s.path("pillow.pcx")) +
                     ")\n"
                     "print(im.getpalette()[:768] == " +
                     python_list(new_colours()) +
                     ", list(im.getdata()) == [30 * (i % 9) if i // 9 == 1 else 0 for i in "
                     "range(27)])\n"),
              "True True\n");

    // A picture of 16 colours in 4 planes (netpbm's) gets 16 in its header's map; netpbm's reader
    // shows each pixel in the new colour of its index.
    std::string ppm = "P3\n16 2\n255\n";
    for (int p = 0; p < 32; ++p) {
        const int i = (p * 7) % 16;
        ppm += std::to_string(i * 16) + " " + std::to_string(250 - i * 9) + " 77\n";
    }
    s.write_text("sixteen.ppm", ppm);
    ASSERT_NO_FATAL_FAILURE(
        batch_test::run_tool("cd " + quoted(s.dir) + " && ppmtopcx sixteen.ppm > sixteen.pcx"));
    const auto old_map = run({"palette", "get", "sixteen.pcx"}, s.dir);
    ASSERT_EQ(old_map.status, 0) << old_map.errors;
    const auto old_colours = interchange::read_gpl(batch_test::bytes_of(old_map.output)).colours;
    ASSERT_EQ(old_colours.size(), 16u);
    const std::string decode = "pcxtoppm -plain " + quoted(s.path("sixteen.pcx")) + " 2>/dev/null";
    const auto sixteen = run({"palette", "put", "sixteen.pcx", "--from", "new.gpl"}, s.dir);
    ASSERT_EQ(sixteen.status, 0) << sixteen.errors;
    EXPECT_NE(sixteen.errors.find("warning: sixteen.pcx holds 16 colours: the last 240 of new.gpl "
                                  "are left out"),
              std::string::npos)
        << sixteen.errors;
    // Every pixel of the colour of old entry k now has the colour of new entry k.
    const std::string pixels_after = batch_test::shell_output(decode);
    const auto colour_text = [](const Rgb8& c) {
        return std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]);
    };
    std::string expected = "P3\n16 2\n255\n";
    for (int p = 0; p < 32; ++p) {
        const int i = (p * 7) % 16;
        const Rgb8 old{static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(250 - i * 9),
                       77};
        const auto k = static_cast<std::size_t>(
            std::find(old_colours.begin(), old_colours.end(), old) - old_colours.begin());
        ASSERT_LT(k, 16u);
        expected += colour_text(new_colours()[k]) + "\n";
    }
    // The plain PPM's own layout aside, the same numbers in the same order.
    const auto numbers = [](const std::string& text) {
        std::vector<std::string> out;
        std::size_t at = 0;
        while ((at = text.find_first_not_of(" \n", at)) != std::string::npos) {
            const std::size_t end = text.find_first_of(" \n", at);
            out.push_back(text.substr(at, end - at));
            at = end;
        }
        return out;
    };
    EXPECT_EQ(numbers(pixels_after), numbers(expected));
}

TEST(PaletteTargets, APngGetsItsPlteChunkWithItsCrcAndEveryOtherChunkAsItWas) {
    Scratch s;
    s.write_text("new.gpl", testing_support::gimp_palette(new_colours(), "new"));
    python(std::string(kPillowPicture) + "p.save(" + quoted(s.path("eight.png")) +
           ", transparency=3)\n"
           "p16 = Image.new('P', (9, 3))\n"
           "p16.putpalette([v for i in range(16) for v in (i, i, 255 - i)])\n"
           "for x in range(9): p16.putpixel((x, 1), x)\n"
           "p16.save(" +
           quoted(s.path("four.png")) + ", bits=4)\n");
    for (const auto& [picture, colours] :
         {std::pair<const char*, std::size_t>{"eight.png", 256}, {"four.png", 16}}) {
        s.write(std::string("old-") + picture, s.read(picture));
        const auto r = run({"palette", "put", picture, "--from", "new.gpl"}, s.dir);
        ASSERT_EQ(r.status, 0) << picture << ": " << r.errors;
        const std::vector<Rgb8> all = new_colours();
        const std::string out = python(
            "import struct, zlib\n"
            "from PIL import Image\n"
            "def chunks(path):\n"
            "    data = open(path, 'rb').read()\n"
            "    at, out = 8, []\n"
            "    while at < len(data):\n"
            "        n = struct.unpack('>I', data[at:at + 4])[0]\n"
            "        kind, body, crc = data[at + 4:at + 8], data[at + 8:at + 8 + n], "
            "data[at + 8 + n:at + 12 + n]\n"
            "        assert struct.unpack('>I', crc)[0] == zlib.crc32(kind + body), kind\n"
            "        out.append((kind, body))\n"
            "        at += 12 + n\n"
            "    return out\n"
            "old, new = chunks(" +
            quoted(s.path(std::string("old-") + picture)) + "), chunks(" + quoted(s.path(picture)) +
            ")\n"
            "print([k for k, _ in old] == [k for k, _ in new])\n"
            "print(all(a == b for a, b in zip(old, new) if a[0] != b'PLTE'))\n"
            "print(dict(new)[b'PLTE'] == bytes(" +
            python_list(std::vector<Rgb8>(all.begin(),
                                          all.begin() + static_cast<std::ptrdiff_t>(colours))) +
            "))\n"
            "a, b = Image.open(" +
            quoted(s.path(std::string("old-") + picture)) + "), Image.open(" +
            quoted(s.path(picture)) +
            ")\n"
            "print(list(a.getdata()) == list(b.getdata()))\n");
        EXPECT_EQ(out, "True\nTrue\nTrue\nTrue\n") << picture;
    }
}

TEST(PaletteTargets, PalettesOfOtherToolsAreRewrittenInTheirOwnFormat) {
    Scratch s;
    // The source: two colours.
    s.write_text("two.pal", "JASC-PAL\r\n0100\r\n2\r\n250 1 2\r\n3 251 4\r\n");
    const std::vector<Rgb8> two = {{250, 1, 2}, {3, 251, 4}};
    const std::vector<Rgb8> four = {{10, 11, 12}, {20, 21, 22}, {30, 31, 32}, {40, 41, 42}};
    interchange::ExchangePalette old;
    old.colours = four;
    std::vector<Rgb8> changed = four;
    changed[0] = two[0];
    changed[1] = two[1];
    s.write_text("t.gpl",
                 "GIMP Palette\r\nName: mine\r\nColumns: 4\r\n# my colours\r\n"
                 "10 11 12\tsky\r\n20 21 22\tsea\r\n30 31 32\r\n40 41 42\tsand\r\n");
    s.write("t.pal", interchange::write_jasc(old));
    s.write("t.riff", interchange::write_riff_palette(old));
    Bytes act4(768, 0);
    for (std::size_t i = 0; i < 4; ++i)
        std::copy(four[i].begin(), four[i].end(), act4.begin() + 3 * i);
    act4.insert(act4.end(), {0x00, 0x04, 0x00, 0x02});  // 4 colours, colour 2 transparent
    s.write("t4.act", act4);
    Bytes act(768);
    for (std::size_t i = 0; i < 768; ++i) act[i] = static_cast<std::uint8_t>(i * 3 % 256);
    s.write("t.act", act);
    // A raw palette of 8-bit levels (told by a level above 63) keeps 8-bit levels.
    s.write("game.bin", act);
    for (const char* target : {"t.gpl", "t.pal", "t.riff", "t4.act", "t.act", "game.bin"}) {
        const auto r = run({"palette", "put", target, "--from", "two.pal"}, s.dir);
        ASSERT_EQ(r.status, 0) << target << ": " << r.errors;
    }
    const interchange::ExchangePalette gpl = interchange::read_gpl(s.read("t.gpl"));
    EXPECT_EQ(gpl.colours, changed);
    EXPECT_EQ(gpl.title, "mine");
    EXPECT_EQ(gpl.names, (std::vector<std::string>{"sky", "sea", "Index 2", "sand"}));
    EXPECT_EQ(s.read_text("t.gpl").substr(0, 55),
              "GIMP Palette\r\nName: mine\r\nColumns: 4\r\n# my colours\r\n250");
    EXPECT_EQ(interchange::read_jasc(s.read("t.pal")).colours, changed);
    EXPECT_EQ(interchange::read_riff_palette(s.read("t.riff")).colours, changed);
    const Bytes act4_after = s.read("t4.act");
    ASSERT_EQ(act4_after.size(), 772u);
    EXPECT_EQ(interchange::read_act(act4_after).colours, changed);
    EXPECT_EQ(Bytes(act4_after.begin() + 768, act4_after.end()), (Bytes{0x00, 0x04, 0x00, 0x02}));
    Bytes act_want = act;
    for (std::size_t i = 0; i < 2; ++i)
        std::copy(two[i].begin(), two[i].end(), act_want.begin() + 3 * i);
    EXPECT_EQ(s.read("t.act"), act_want);
    EXPECT_EQ(s.read("game.bin"), act_want);

    // A palette of 6-bit levels goes into them widened, all 256 colours; Pillow reads the GIMP
    // palette.
    const Bytes six = batch_test::six_bit_palette(4);
    s.write("SIX.PRC", batch_test::prc_file(six, 30));
    ASSERT_EQ(run({"palette", "put", "t.gpl", "--from", "SIX.PRC"}, s.dir).status, 0);
    EXPECT_EQ(batch_test::pillow_gpl_check(s.path("t.gpl"), batch_test::widened_levels(six)),
              "ok\n");
    EXPECT_EQ(interchange::read_gpl(s.read("t.gpl")).names[1], "sea");

    // --names puts the source's names into a GIMP palette itself.
    s.write_text("named.gpl", "GIMP Palette\n1 2 3\tone\n4 5 6\ttwo\n");
    const auto named = run({"palette", "put", "t.gpl", "--from", "named.gpl", "--names"}, s.dir);
    ASSERT_EQ(named.status, 0) << named.errors;
    const interchange::ExchangePalette renamed = interchange::read_gpl(s.read("t.gpl"));
    ASSERT_EQ(renamed.names.size(), 256u);
    EXPECT_EQ(std::vector<std::string>(renamed.names.begin(), renamed.names.begin() + 4),
              (std::vector<std::string>{"one", "two", "Index 2", "sand"}));
    EXPECT_EQ(renamed.colours[1], (Rgb8{4, 5, 6}));
    EXPECT_FALSE(s.exists("t.cdt"));
}

TEST(PaletteTargets, FilesThatHoldNoPaletteAreRefusedAndLeftAsTheyWere) {
    Scratch s;
    s.write_text("src.pal", "JASC-PAL\r\n0100\r\n1\r\n1 2 3\r\n");
    s.write("back.dzv", interchange::encode_dzv(batch_test::background_pixels(2)));
    std::string lines;
    for (int i = 0; i < 256; ++i) lines += "colour " + std::to_string(i) + "\r\n";
    s.write_text("back.cdt", lines);
    s.write("short.bin", Bytes(700, 9));
    python(
        "from PIL import Image\n"
        "rgb = Image.new('RGB', (4, 2), (1, 2, 3))\n"
        "rgb.save(" +
        quoted(s.path("rgb.png")) + "); rgb.save(" + quoted(s.path("rgb.pcx")) + ")\n");
    s.write("v3.pcx", background_fixtures::pcx_file(background_fixtures::version3_picture()));
    const struct {
        const char* target;
        const char* message;
    } cases[] = {
        {"back.dzv", "back.dzv: is a DZV background, which takes no palette (--raw puts one"},
        {"back.cdt", "back.cdt: is a description file, which takes no palette"},
        {"short.bin", "short.bin: holds no palette: it is shorter than 768 bytes (700)"},
        {"rgb.png", "rgb.png: the PNG picture has no palette"},
        {"rgb.pcx", "rgb.pcx: is a true-colour PCX picture (8 bits in 3 planes), which has no"},
        {"v3.pcx", "v3.pcx: is a PCX picture of version 3, which keeps no colours of its own"},
    };
    const std::vector<std::string> names = s.names();
    for (const auto& c : cases) {
        const Bytes before = s.read(c.target);
        const auto r = run({"palette", "put", c.target, "--from", "src.pal"}, s.dir);
        EXPECT_EQ(r.status, 1) << c.target;
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
        EXPECT_EQ(s.read(c.target), before) << c.target;
    }
    EXPECT_EQ(s.names(), names);
    // --names goes with a palette file or a GIMP palette.
    s.write_text("named.gpl", "GIMP Palette\n1 2 3\tone\n");
    s.write("pic.pcx", background_fixtures::pcx_file(background_fixtures::hill_picture()));
    const Bytes pcx = s.read("pic.pcx");
    const auto names_into_pcx =
        run({"palette", "put", "pic.pcx", "--from", "named.gpl", "--names"}, s.dir);
    EXPECT_EQ(names_into_pcx.status, 2);
    EXPECT_NE(names_into_pcx.errors.find("pic.pcx is a PCX picture"), std::string::npos)
        << names_into_pcx.errors;
    EXPECT_EQ(s.read("pic.pcx"), pcx);
    ASSERT_EQ(run({"palette", "put", "src.pal", "--from", "named.gpl", "--names"}, s.dir).status,
              2);
}

TEST(PaletteTargets, RawTakesAFileAsAPaletteFileWhateverItHolds) {
    Scratch s;
    // A palette file whose front happens to start as a DZV background does.
    const Bytes palette = batch_test::six_bit_palette(6);
    Bytes odd(interchange::kDzvHeader.begin(), interchange::kDzvHeader.end());
    odd.resize(500, 0x55);
    odd.insert(odd.end(), palette.begin(), palette.end());
    s.write("ODD.PRC", odd);
    s.write_text("one.pal", "JASC-PAL\r\n0100\r\n1\r\n255 131 7\r\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"palette", "get", "ODD.PRC"},
          {"palette", "put", "ODD.PRC", "--from", "one.pal"},
          {"print", "ODD.PRC"}}) {
        const auto r = run(args, s.dir);
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_NE(r.errors.find("ODD.PRC: is a DZV background"), std::string::npos) << r.errors;
        EXPECT_NE(r.errors.find("--raw"), std::string::npos) << r.errors;
    }
    EXPECT_EQ(s.read("ODD.PRC"), odd);

    const auto get = run({"palette", "get", "ODD.PRC", "--raw", "-o", "odd.raw"}, s.dir);
    ASSERT_EQ(get.status, 0) << get.errors;
    EXPECT_EQ(s.read("odd.raw"), palette);
    const auto print = run({"print", "ODD.PRC", "--raw"}, s.dir);
    ASSERT_EQ(print.status, 0) << print.errors;
    s.write("SAME.PRC", palette);
    const auto same = run({"print", "SAME.PRC"}, s.dir);
    EXPECT_EQ(table_of(print.output), table_of(same.output));

    const auto put = run({"palette", "put", "ODD.PRC", "--raw", "--from", "one.pal"}, s.dir);
    ASSERT_EQ(put.status, 0) << put.errors;
    Bytes want = odd;
    want[500] = 63;  // 255, 131 and 7 divided by 4
    want[501] = 32;
    want[502] = 1;
    EXPECT_EQ(s.read("ODD.PRC"), want);
}

TEST(PaletteTargets, PrintAndExportTakeAnyPaletteAndRefuseWhatHoldsNone) {
    Scratch s;
    const std::vector<Rgb8> colours = new_colours();
    s.write_text("hand.gpl", testing_support::gimp_palette(colours, "new"));
    Bytes six(768);
    for (std::size_t i = 0; i < 768; ++i) six[i] = colours[i / 3][i % 3] / 4;
    s.write("HAND.PRC", six);
    const auto gpl_print = run({"print", "hand.gpl"}, s.dir);
    ASSERT_EQ(gpl_print.status, 0) << gpl_print.errors;
    const auto prc_print = run({"print", "HAND.PRC"}, s.dir);
    EXPECT_EQ(table_of(gpl_print.output), table_of(prc_print.output));

    s.write("hand.dzv", interchange::encode_dzv(batch_test::background_pixels(1)));
    ASSERT_EQ(run({"export", "hand.gpl", "-o", "from-gpl.pcx"}, s.dir).status, 0);
    ASSERT_EQ(run({"export", "HAND.PRC", "-o", "from-prc.pcx"}, s.dir).status, 0);
    EXPECT_EQ(s.read("from-gpl.pcx"), s.read("from-prc.pcx"));

    std::string lines;
    for (int i = 0; i < 256; ++i) lines += "a colour\r\n";
    s.write_text("hand.cdt", lines);
    for (const std::vector<std::string>& args : {std::vector<std::string>{"print", "hand.dzv"},
                                                 {"print", "hand.cdt"},
                                                 {"export", "hand.cdt", "-o", "cdt.pcx"}}) {
        const auto r = run(args, s.dir);
        EXPECT_EQ(r.status, 1) << args[0] << " " << args[1];
        EXPECT_NE(r.errors.find(args[1] + ": is a "), std::string::npos) << r.errors;
        EXPECT_NE(r.errors.find("which holds no palette"), std::string::npos) << r.errors;
        EXPECT_EQ(r.output, "");
    }
    EXPECT_FALSE(s.exists("cdt.pcx"));
}

}  // namespace
