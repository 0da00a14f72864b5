// The palettes of the pictures other programs write, of every depth: Pillow's, netpbm's
// ppmtopcx's and ImageMagick's PCX pictures and Pillow's PNG pictures of each colour type, made
// at test time from known colours and read by palette get, palette put and info.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "interchange/exchange_palette.hpp"
#include "interchange/gpl_palette.hpp"
#include "tests/background/pcx_fixtures.hpp"
#include "tests/support/batch_test_support.hpp"

namespace {

using batch_test::python;
using batch_test::python_on_json;
using batch_test::quoted;
using batch_test::run;
using batch_test::run_tool;
using batch_test::Scratch;
using Bytes = std::vector<std::uint8_t>;
using interchange::Rgb8;

// `count` colours that differ in their top 6 bits from each other.
std::vector<Rgb8> distinct_colours(std::size_t count) {
    std::vector<Rgb8> colours;
    for (std::size_t i = 0; i < count; ++i) {
        colours.push_back({static_cast<std::uint8_t>(16 * i + 4),
                           static_cast<std::uint8_t>(255 - 12 * i),
                           static_cast<std::uint8_t>((80 * i + 40) % 256)});
    }
    return colours;
}

// A 20 x 3 PPM picture that uses every one of `colours`.
std::string ppm_of(const std::vector<Rgb8>& colours) {
    std::string out = "P6\n20 3\n255\n";
    for (std::size_t y = 0; y < 3; ++y) {
        for (std::size_t x = 0; x < 20; ++x) {
            const Rgb8& c = colours[(x + y) % colours.size()];
            out.append(c.begin(), c.end());
        }
    }
    return out;
}

// The palette of `picture` as palette get gives it (a GIMP palette), or an empty one.
std::vector<Rgb8> palette_of(const Scratch& s, const std::string& picture) {
    const auto r = run({"palette", "get", picture}, s.dir);
    EXPECT_EQ(r.status, 0) << picture << ": " << r.errors;
    if (r.status != 0) return {};
    return interchange::read_gpl(batch_test::bytes_of(r.output)).colours;
}

std::set<Rgb8> set_of(const std::vector<Rgb8>& colours) {
    return {colours.begin(), colours.end()};
}

// Pillow's pictures: a palette picture of 256 colours `pillow_colours()`, a 1-bit picture, an RGB
// picture, each as PCX and PNG (the palette one as a 4-bit PNG too), and greys.
std::vector<Rgb8> pillow_colours() {
    std::vector<Rgb8> colours;
    for (int i = 0; i < 256; ++i) {
        colours.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                           static_cast<std::uint8_t>(i * 7 % 256)});
    }
    return colours;
}

void write_pillow_pictures(const Scratch& s) {
    python(
        "from PIL import Image\n"
        "d = " +
        quoted(s.dir) +
        "\n"
        "p = Image.new('P', (9, 3))\n"
        "p.putpalette([v for i in range(256) for v in (i, 255 - i, i * 7 % 256)])\n"
        "for x in range(9): p.putpixel((x, 1), 30 * x)\n"
        "p.save(d + '/pillow-p.pcx'); p.save(d + '/pillow-p.png')\n"
        "p16 = Image.new('P', (9, 3))\n"
        "p16.putpalette([v for i in range(16) for v in (i, 255 - i, i * 7 % 256)])\n"
        "p16.save(d + '/pillow-p4.png', bits=4)\n"
        "m = Image.new('1', (9, 3)); m.putpixel((2, 1), 1)\n"
        "m.save(d + '/pillow-1.pcx')\n"
        "rgb = Image.new('RGB', (9, 3), (10, 20, 30))\n"
        "rgb.save(d + '/pillow-rgb.pcx'); rgb.save(d + '/pillow-rgb.png')\n"
        "Image.new('RGBA', (9, 3)).save(d + '/pillow-rgba.png')\n"
        "Image.new('L', (9, 3)).save(d + '/pillow-l.png')\n"
        "Image.new('LA', (9, 3)).save(d + '/pillow-la.png')\n");
}

TEST(PaletteKinds, PcxPicturesOfOtherProgramsGiveTheColoursTheyWereMadeFrom) {
    Scratch s;
    const auto two = distinct_colours(2), four = distinct_colours(4),
               sixteen = distinct_colours(16);
    s.write_text("two.ppm", ppm_of(two));
    s.write_text("four.ppm", ppm_of(four));
    s.write_text("sixteen.ppm", ppm_of(sixteen));
    for (const char* command : {
             // ppmtopcx: 1 bit for 2 colours, 1 bit in 2 and 4 planes for 4 and 16, packed 2
             // and 4 bits.
             "ppmtopcx two.ppm > netpbm-1.pcx",
             "ppmtopcx four.ppm > netpbm-1x2.pcx",
             "ppmtopcx sixteen.ppm > netpbm-1x4.pcx",
             "ppmtopcx -packed four.ppm > netpbm-2.pcx",
             "ppmtopcx -packed sixteen.ppm > netpbm-4.pcx",
             // ImageMagick: 16 colours as an 8-bit picture with its palette after the marker.
             "convert sixteen.ppm -type Palette PCX:magick-16.pcx",
         }) {
        ASSERT_NO_FATAL_FAILURE(run_tool("cd " + quoted(s.dir) + " && " + command));
    }
    write_pillow_pictures(s);

    const struct {
        const char* picture;
        std::vector<Rgb8> made_from;
        std::size_t count;  // how many colours the picture has
        bool exact;         // whether its palette is `made_from` itself, in that order
    } cases[] = {
        {"netpbm-1.pcx", two, 2, false},
        {"netpbm-1x2.pcx", four, 4, false},
        {"netpbm-1x4.pcx", sixteen, 16, false},
        {"netpbm-2.pcx", four, 4, false},
        {"netpbm-4.pcx", sixteen, 16, false},
        {"magick-16.pcx", sixteen, 256, false},
        // Pillow's 1-bit picture leaves its map of one colour: the standard black and white.
        {"pillow-1.pcx", {{0, 0, 0}, {255, 255, 255}}, 2, true},
        {"pillow-p.pcx", pillow_colours(), 256, true},
    };
    for (const auto& c : cases) {
        const std::vector<Rgb8> got = palette_of(s, c.picture);
        ASSERT_EQ(got.size(), c.count) << c.picture;
        if (c.exact) {
            EXPECT_EQ(got, c.made_from) << c.picture;
        } else {
            // The order of the colours is the writer's own: compared as a set, the colours the
            // picture was made from, in the entries it uses.
            const std::vector<Rgb8> used(
                got.begin(), got.begin() + static_cast<std::ptrdiff_t>(c.made_from.size()));
            EXPECT_EQ(set_of(used), set_of(c.made_from)) << c.picture;
        }
    }

    // Fewer than 256 colours keep their count in an ACT palette.
    ASSERT_EQ(run({"palette", "get", "netpbm-1x4.pcx", "-o", "sixteen.act"}, s.dir).status, 0);
    const Bytes act = s.read("sixteen.act");
    ASSERT_EQ(act.size(), 772u);
    EXPECT_EQ(Bytes(act.begin() + 768, act.begin() + 770), (Bytes{0, 16}));
}

TEST(PaletteKinds, TrueColourPicturesHaveNoPaletteAndChangeNothing) {
    Scratch s;
    write_pillow_pictures(s);
    s.write_text("sixteen.ppm", ppm_of(distinct_colours(16)));
    ASSERT_NO_FATAL_FAILURE(run_tool("cd " + quoted(s.dir) +
                                     " && convert sixteen.ppm -type TrueColor PCX:magick-rgb.pcx"));
    const Bytes prc = batch_test::prc_file(batch_test::six_bit_palette(3), 40);
    for (const char* picture : {"pillow-rgb.pcx", "magick-rgb.pcx", "pillow-rgb.png",
                                "pillow-rgba.png", "pillow-l.png", "pillow-la.png"}) {
        const auto get = run({"palette", "get", picture}, s.dir);
        EXPECT_EQ(get.status, 1) << picture;
        EXPECT_EQ(get.output, "") << picture;
        EXPECT_NE(get.errors.find(std::string(picture) + ": "), std::string::npos) << get.errors;
        EXPECT_NE(get.errors.find("has no palette"), std::string::npos) << get.errors;
        s.write("T.PRC", prc);
        const auto put = run({"palette", "put", "T.PRC", "--from", picture}, s.dir);
        EXPECT_EQ(put.status, 1) << picture;
        EXPECT_NE(put.errors.find("has no palette"), std::string::npos) << put.errors;
        EXPECT_EQ(s.read("T.PRC"), prc) << picture;
    }
    // The pictures with a palette give it, of each PNG depth.
    EXPECT_EQ(palette_of(s, "pillow-p.png"), pillow_colours());
    const std::vector<Rgb8> all = pillow_colours();
    EXPECT_EQ(palette_of(s, "pillow-p4.png"), std::vector<Rgb8>(all.begin(), all.begin() + 16));
}

TEST(PaletteKinds, ASourceOfFewColoursChangesOnlyItsEntries) {
    Scratch s;
    s.write_text("two.ppm", ppm_of(distinct_colours(2)));
    s.write_text("sixteen.ppm", ppm_of(distinct_colours(16)));
    ASSERT_NO_FATAL_FAILURE(run_tool("cd " + quoted(s.dir) + " && ppmtopcx two.ppm > two.pcx"));
    ASSERT_NO_FATAL_FAILURE(
        run_tool("cd " + quoted(s.dir) + " && ppmtopcx sixteen.ppm > sixteen.pcx"));
    const Bytes old_palette = batch_test::six_bit_palette(5);
    for (const char* picture : {"two.pcx", "sixteen.pcx"}) {
        const std::vector<Rgb8> colours = palette_of(s, picture);
        ASSERT_FALSE(colours.empty()) << picture;
        s.write("T.PRC", batch_test::prc_file(old_palette, 9));
        const auto r = run({"palette", "put", "T.PRC", "--from", picture}, s.dir);
        ASSERT_EQ(r.status, 0) << picture << ": " << r.errors;
        const Bytes file = s.read("T.PRC");
        Bytes want = batch_test::prc_file(old_palette, 9);
        for (std::size_t i = 0; i < colours.size(); ++i) {
            for (std::size_t c = 0; c < 3; ++c) want[9 + 3 * i + c] = colours[i][c] / 4;
        }
        EXPECT_EQ(file, want) << picture;
    }
}

TEST(PaletteKinds, InfoTellsWhereAPictureKeepsItsColoursAndItsHeaderWordsAsTheyStand) {
    Scratch s;
    write_pillow_pictures(s);
    s.write_text("sixteen.ppm", ppm_of(distinct_colours(16)));
    ASSERT_NO_FATAL_FAILURE(
        run_tool("cd " + quoted(s.dir) + " && ppmtopcx sixteen.ppm > netpbm-16.pcx"));
    // No program here writes version 3 (no colour map) or a small 8-bit picture without its
    // palette: built byte by byte, with header words above 32767.
    Bytes v3_file = background_fixtures::pcx_file(background_fixtures::version3_picture());
    // Horizontal resolution 50000, palette information 36743.
    v3_file[12] = 0x50;
    v3_file[13] = 0xC3;
    v3_file[68] = 0x87;
    v3_file[69] = 0x8F;
    s.write("v3.pcx", v3_file);
    background_fixtures::PcxPicture eight;
    eight.xmax = 3;
    eight.ymax = 0;
    eight.bytes_per_plane_line = 4;
    eight.data = {0xC4, 7};
    s.write("eight.pcx", background_fixtures::pcx_file(eight));

    const auto r =
        run({"info", "--json", "netpbm-16.pcx", "pillow-rgb.pcx", "v3.pcx", "eight.pcx"}, s.dir);
    EXPECT_EQ(r.status, 0) << r.errors;
    const std::string out = python_on_json(
        r.output,
        "for f in info['files']:\n"
        "    print(f['palette'], '|', f.get('palette_colours'), '|', f.get('palette_error'))\n"
        "    if f['version'] != 5 or f['bits_per_pixel'] == 8 and f['planes'] == 1:\n"
        "        print(f['horizontal_resolution'], f['palette_information'])\n");
    EXPECT_EQ(out,
              "the first 16 colours of the header's map | 16 | None\n"
              "none | None | is a true-colour PCX picture (8 bits in 3 planes), which has no "
              "palette\n"
              "the standard 16 colours (version 3 has no colour map) | 16 | None\n"
              "50000 36743\n"
              "none | None | holds no palette: an 8-bit PCX picture keeps its 256 colours after "
              "a marker 12 before its last 768 bytes, and this one of 130 bytes is too short for "
              "them\n"
              "320 1\n");
    const auto get = run({"palette", "get", "eight.pcx"}, s.dir);
    EXPECT_EQ(get.status, 1);
    EXPECT_EQ(get.errors.find("Bad record number"), std::string::npos) << get.errors;
}

}  // namespace
