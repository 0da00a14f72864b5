// vgapal import and export against the menu's own tasks, on pictures that ImageMagick, netpbm and
// Pillow write, and vgapal info on what those tools and the program write.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "background/export.hpp"
#include "background/import.hpp"
#include "interchange/dzv_codec.hpp"
#include "platform/dos/dos.hpp"
#include "state/program_state.hpp"
#include "tests/support/batch_test_support.hpp"
#include "tests/support/test_pc.hpp"

namespace {

using batch_test::python;
using batch_test::python_on_json;
using batch_test::quoted;
using batch_test::run;
using batch_test::Scratch;

// What the menu's import task writes for the picture: HILL.DZV, or nothing.
std::optional<std::vector<std::uint8_t>> menu_import(const std::vector<std::uint8_t>& picture) {
    testing_support::TestPc pc("Esc");
    pc.write_file("HILL.PCX", picture);
    state::shell().import_path = "C:\\HILL.PCX";
    background::import_background();
    platform::close_all_files();
    if (!platform::file_exists("C:\\HILL.DZV")) return std::nullopt;
    return testing_support::read_host_file(platform::host_path_of("C:\\HILL.DZV"));
}

// What the menu's export task writes for the palette file and background: HILL.PCX.
std::vector<std::uint8_t> menu_export(const std::vector<std::uint8_t>& palette_file,
                                      const std::vector<std::uint8_t>& dzv) {
    testing_support::TestPc pc;
    pc.write_file("HILL.PRC", palette_file);
    pc.write_file("HILL.DZV", dzv);
    state::shell().export_palette_path = "C:\\HILL.PRC";
    background::export_background();
    return testing_support::read_host_file(platform::host_path_of("C:\\HILL.PCX"));
}

std::vector<std::uint8_t> decoded(const std::vector<std::uint8_t>& dzv) {
    std::vector<std::uint8_t> pixels(interchange::kBackgroundBytes + 10, 0xEE);
    EXPECT_EQ(interchange::decode_dzv(dzv, pixels), interchange::kBackgroundBytes);
    pixels.resize(interchange::kBackgroundBytes);
    return pixels;
}

// The colour indices Pillow reads from a picture, one line of numbers.
std::vector<std::uint8_t> pillow_indices(const std::filesystem::path& picture) {
    const std::string out = python("from PIL import Image\nim = Image.open(" + quoted(picture) +
                                   ")\n"
                                   "assert im.mode == 'P', im.mode\n"
                                   "print(' '.join(str(v) for v in im.getdata()))\n");
    std::vector<std::uint8_t> indices;
    std::istringstream in(out);
    int v = 0;
    while (in >> v) indices.push_back(static_cast<std::uint8_t>(v));
    return indices;
}

// A 1200 x 47 picture of many colours, written by Pillow as an indexed PNG.
void write_source_png(const Scratch& s, const std::string& name, int width = 1200,
                      int height = 47) {
    python(
        "from PIL import Image\n"
        "w, h = " +
        std::to_string(width) + ", " + std::to_string(height) +
        "\n"
        "im = Image.new('P', (w, h))\n"
        "im.putpalette([v for i in range(256) for v in (i, (i * 5) % 256, 255 - i)])\n"
        "im.putdata([(x * 3 + y * 7) % 256 for y in range(h) for x in range(w)])\n"
        "im.save(" +
        quoted(s.path(name)) + ")\n");
}

TEST(Import, PcxFromImageMagickNetpbmAndPillowGivesTheMenuTasksDzv) {
    Scratch s;
    write_source_png(s, "source.png");
    const std::string src = quoted(s.path("source.png"));
    int status = 0;
    batch_test::shell_output(
        "convert " + src + " -type Palette PCX:" + quoted(s.path("magick.pcx")), &status);
    ASSERT_EQ(status, 0);
    batch_test::shell_output("convert " + src + " ppm:- | ppmtopcx -8bit > " +
                                 quoted(s.path("netpbm.pcx")) + " 2>/dev/null",
                             &status);
    ASSERT_EQ(status, 0);
    python("from PIL import Image\nImage.open(" + src + ").save(" + quoted(s.path("pillow.pcx")) +
           ")\n");

    for (const char* name : {"magick.pcx", "netpbm.pcx", "pillow.pcx"}) {
        const auto r = run({"import", name}, s.dir);
        ASSERT_EQ(r.status, 0) << name << ": " << r.errors;
        const std::string dzv_name =
            std::string(name).substr(0, std::string(name).size() - 3) + "dzv";
        const auto dzv = s.read(dzv_name);
        EXPECT_EQ(dzv.size(), interchange::kDzvFileBytes) << name;
        const auto reference = menu_import(s.read(name));
        ASSERT_TRUE(reference) << name;
        EXPECT_EQ(dzv, *reference) << name;
        EXPECT_EQ(decoded(dzv), pillow_indices(s.path(name))) << name;
    }
}

TEST(Import, IndexedPngGivesTheDzvOfTheSamePictureAsPcx) {
    Scratch s;
    write_source_png(s, "strip.png");
    python("from PIL import Image\nImage.open(" + quoted(s.path("strip.png")) + ").save(" +
           quoted(s.path("strip.pcx")) + ")\n");
    ASSERT_EQ(run({"import", "strip.png", "-o", "from-png.dzv"}, s.dir).status, 0);
    const auto reference = menu_import(s.read("strip.pcx"));
    ASSERT_TRUE(reference);
    EXPECT_EQ(s.read("from-png.dzv"), *reference);
    EXPECT_EQ(decoded(*reference), pillow_indices(s.path("strip.png")));
}

TEST(Import, SeveralPicturesIntoADirectoryAndTheCaseOfTheExtension) {
    Scratch s;
    write_source_png(s, "A.PNG");
    write_source_png(s, "b.png");
    std::filesystem::create_directory(s.path("out"));
    ASSERT_EQ(run({"import", "A.PNG", "b.png", "-o", "out"}, s.dir).status, 0);
    EXPECT_TRUE(s.exists("out/A.DZV"));
    EXPECT_TRUE(s.exists("out/b.dzv"));
    // An existing file of the name in another case is the one replaced.
    s.write("b.DZV", {1, 2, 3});
    ASSERT_EQ(run({"import", "b.png"}, s.dir).status, 0);
    EXPECT_FALSE(s.exists("b.dzv"));
    EXPECT_EQ(s.read("b.DZV").size(), interchange::kDzvFileBytes);
}

TEST(Import, RefusesOtherSizesAndDepthsWithTheImportsMessageAndWritesNothing) {
    Scratch s;
    write_source_png(s, "tall.png", 1200, 48);
    python(
        "from PIL import Image\n"
        "Image.open(" +
        quoted(s.path("tall.png")) + ").save(" + quoted(s.path("tall.pcx")) +
        ")\n"
        "Image.new('RGB', (1200, 47), (1, 2, 3)).save(" +
        quoted(s.path("rgb.pcx")) +
        ")\n"
        "Image.new('RGB', (1200, 47), (1, 2, 3)).save(" +
        quoted(s.path("rgb.png")) +
        ")\n"
        "Image.new('1', (1200, 47)).save(" +
        quoted(s.path("mono.pcx")) +
        ")\n"
        "Image.new('P', (600, 47)).save(" +
        quoted(s.path("half.pcx")) + ")\n");
    write_source_png(s, "good.png");
    s.write_text("hills.gpl", "GIMP Palette\n1 2 3\n");
    s.write("empty.pcx", std::vector<std::uint8_t>(200, 0));
    struct Case {
        const char* picture;
        const char* message;
    };
    // The shell says what the file is and what a background needs: the menu's own words
    // ("is not a valid backgorund") stay on its screen.
    const std::vector<Case> cases = {
        {"half.pcx",
         "half.pcx: is a PCX picture of 600 x 47 pixels, 8 bits per pixel in 1 plane; a "
         "background is 1200 x 47"},
        {"tall.pcx",
         "tall.pcx: is a PCX picture of 1200 x 48 pixels, 8 bits per pixel in 1 plane; a "
         "background is 1200 x 47"},
        {"tall.png",
         "tall.png: is a PNG picture of 1200 x 48 pixels in indexed colours, 8 bits per sample; "
         "a background is 1200 x 47"},
        {"rgb.pcx",
         "rgb.pcx: is a PCX picture of 1200 x 47 pixels, 8 bits per pixel in 3 planes; by colour "
         "index a background needs 8 bits per pixel in 1 plane: --palette PRC imports it by "
         "colour"},
        {"mono.pcx", "mono.pcx: is a PCX picture of 1200 x 47 pixels, 1 bit per pixel in 1 plane;"},
        {"rgb.png",
         "rgb.png: is a PNG picture of 1200 x 47 pixels in RGB, 8 bits per sample; by colour "
         "index a background needs an indexed picture: --palette PRC imports it by colour"},
        {"hills.gpl",
         "hills.gpl: is a GIMP palette, not a picture (import takes a 1200 x 47 PCX or PNG "
         "picture)"},
        {"empty.pcx",
         "empty.pcx: is not a picture: it has neither a PCX header nor a PNG signature"},
        {"gone.pcx", "gone.pcx: No such file or directory"},
    };
    for (const Case& c : cases) {
        const auto r = run({"import", c.picture}, s.dir);
        EXPECT_EQ(r.status, 1) << c.picture;
        EXPECT_NE(r.errors.find(std::string("vgapal import: ") + c.message), std::string::npos)
            << r.errors;
    }
    // By colour any depth will do, but not any size.
    s.write("PAL.PRC", batch_test::prc_file(batch_test::six_bit_palette(1), 0));
    const auto by_colour = run({"import", "half.pcx", "--palette", "PAL.PRC"}, s.dir);
    EXPECT_EQ(by_colour.status, 1);
    EXPECT_NE(by_colour.errors.find("vgapal import: half.pcx: is a PCX picture of 600 x 47 pixels, "
                                    "8 bits per pixel in 1 plane; a background is 1200 x 47\n"),
              std::string::npos)
        << by_colour.errors;
    // The menu's task refuses the same pictures.
    EXPECT_FALSE(menu_import(s.read("tall.pcx")));
    EXPECT_FALSE(menu_import(s.read("rgb.pcx")));
    // One refused picture does not stop the others.
    const auto r = run({"import", "tall.pcx", "good.png"}, s.dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(s.exists("good.dzv"));
    for (const std::string& name : s.names()) {
        EXPECT_TRUE(name == "good.dzv" || name.find(".dzv") == std::string::npos) << name;
        EXPECT_NE(name[0], '.') << name;
    }
    const auto usage = run({"import", "a.pcx", "b.pcx", "-o", "single.dzv"}, s.dir);
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(run({"import"}, s.dir).status, 2);
}

TEST(Export, PcxIsTheMenuTasksPictureAndPngHoldsTheSamePixelsAndColours) {
    Scratch s;
    auto pixels = batch_test::background_pixels(3);
    const auto dzv = interchange::encode_dzv(pixels);
    const auto palette = batch_test::six_bit_palette(11);
    s.write("HILL.PRC", batch_test::prc_file(palette, 77));
    s.write("HILL.DZV", dzv);

    ASSERT_EQ(run({"export", "HILL.PRC"}, s.dir).status, 0);
    const auto pcx = s.read("HILL.PCX");
    EXPECT_EQ(pcx, menu_export(batch_test::prc_file(palette, 77), dzv));

    const auto r = run({"export", "HILL.PRC", "-o", "hill.png"}, s.dir);
    ASSERT_EQ(r.status, 0) << r.errors;
    const std::string compare = python(
        "from PIL import Image\n"
        "a = Image.open(" +
        quoted(s.path("HILL.PCX")) +
        ")\n"
        "b = Image.open(" +
        quoted(s.path("hill.png")) +
        ")\n"
        "assert a.mode == b.mode == 'P' and a.size == b.size == (1200, 47)\n"
        "assert list(a.getdata()) == list(b.getdata())\n"
        "assert a.getpalette()[:768] == b.getpalette()[:768]\n"
        "assert a.convert('RGB').tobytes() == b.convert('RGB').tobytes()\n"
        "print(b.getpixel((5, 2)), b.getpalette()[3:6])\n");
    const int index = pixels[1200 * 2 + 5];
    const auto wide = [&](std::size_t i) { return palette[i] == 0 ? 0 : 4 * palette[i] + 3; };
    EXPECT_EQ(compare, std::to_string(index) + " [" + std::to_string(wide(3)) + ", " +
                           std::to_string(wide(4)) + ", " + std::to_string(wide(5)) + "]\n");
}

TEST(Export, BackgroundOptionOutputNameAndErrors) {
    Scratch s;
    const auto dzv = interchange::encode_dzv(batch_test::background_pixels(9));
    const auto palette = batch_test::six_bit_palette(12);
    s.write("sea.prc", palette);
    s.write("other.dzv", dzv);
    const auto missing = run({"export", "sea.prc"}, s.dir);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.errors.find("sea.dzv does not exist"), std::string::npos) << missing.errors;
    EXPECT_FALSE(s.exists("sea.pcx"));

    ASSERT_EQ(run({"export", "sea.prc", "--background", "other.dzv"}, s.dir).status, 0);
    EXPECT_EQ(s.read("sea.pcx"), menu_export(palette, dzv));

    auto wide = palette;
    wide[3 * 99] = 70;
    s.write("wide.prc", wide);
    const auto r = run({"export", "wide.prc", "--background", "other.dzv", "-o", "w.pcx"}, s.dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.errors.find("colour 99 has a level of 70"), std::string::npos) << r.errors;
    EXPECT_FALSE(s.exists("w.pcx"));
    EXPECT_EQ(run({"export"}, s.dir).status, 2);
}

// A PCX picture written by Pillow whose colour indices depend on `seed`.
void write_pcx(const Scratch& s, const std::string& name, int seed, int height = 47) {
    python(
        "from PIL import Image\n"
        "im = Image.new('P', (1200, " +
        std::to_string(height) +
        "))\n"
        "im.putpalette([v for i in range(256) for v in (i, 255 - i, (i * 3) % 256)])\n"
        "im.putdata([(x * " +
        std::to_string(seed) + " + y * 11 + " + std::to_string(seed) + ") % 256 for y in range(" +
        std::to_string(height) +
        ") for x in range(1200)])\n"
        "im.save(" +
        quoted(s.path(name)) + ")\n");
}

void expect_no_hidden_files(const Scratch& s) {
    for (const std::string& name : s.names()) EXPECT_NE(name[0], '.') << name;
}

TEST(Import, EachPictureOfOneCallIsConvertedAfreshAndInTurn) {
    Scratch s;
    write_pcx(s, "a.pcx", 3);
    write_pcx(s, "tall.pcx", 5, 48);
    write_pcx(s, "b.pcx", 7);
    write_pcx(s, "HILL.PCX", 9);
    write_pcx(s, "hill.pcx", 13);
    const auto r = run({"import", "a.pcx", "tall.pcx", "b.pcx", "HILL.PCX", "hill.pcx"}, s.dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.errors.find("tall.pcx: is a PCX picture of 1200 x 48 pixels"), std::string::npos)
        << r.errors;
    // A refused picture gets nothing, not what the picture before it gave.
    EXPECT_FALSE(s.exists("tall.dzv"));
    for (const char* name : {"a", "b"}) {
        const auto reference = menu_import(s.read(std::string(name) + ".pcx"));
        ASSERT_TRUE(reference) << name;
        EXPECT_EQ(s.read(std::string(name) + ".dzv"), *reference) << name;
    }
    // Two pictures whose DZV names differ only in case would write one file: both are refused,
    // and neither DZV is written.
    EXPECT_NE(r.errors.find("HILL.PCX and hill.pcx would both write"), std::string::npos)
        << r.errors;
    EXPECT_FALSE(s.exists("hill.dzv"));
    EXPECT_FALSE(s.exists("HILL.DZV"));
    expect_no_hidden_files(s);
}

TEST(Import, ManyPicturesAtOnceGiveTheMenuTasksDzvsAndTellInTheirOrder) {
    // More pictures than are converted at once and than are placed together, some refused.
    Scratch s;
    write_pcx(s, "one.pcx", 3);
    write_pcx(s, "two.pcx", 7);
    write_pcx(s, "tall.pcx", 5, 48);
    const auto one = s.read("one.pcx");
    const auto two = s.read("two.pcx");
    const auto tall = s.read("tall.pcx");
    std::vector<std::string> args{"import", "-v"};
    std::string refusals;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "p" + std::to_string(i) + ".pcx";
        s.write(name, i % 50 == 7 ? tall : i % 2 == 0 ? one : two);
        args.push_back(name);
        if (i % 50 == 7) refusals += "vgapal import: " + name + ": is a PCX picture of 1200 x 48";
    }
    const auto r = run(args, s.dir);
    EXPECT_EQ(r.status, 1);
    std::string told;  // the refusals, in the order they were told
    std::istringstream lines(r.errors);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("1200 x 48") != std::string::npos)
            told += line.substr(0, line.find(" pixels"));
    }
    EXPECT_EQ(told, refusals);
    const auto dzv_one = menu_import(one);
    const auto dzv_two = menu_import(two);
    ASSERT_TRUE(dzv_one && dzv_two);
    for (int i = 0; i < 300; ++i) {
        const std::string name = "p" + std::to_string(i) + ".dzv";
        if (i % 50 == 7) {
            EXPECT_FALSE(s.exists(name)) << name;
            continue;
        }
        EXPECT_EQ(s.read(name), i % 2 == 0 ? *dzv_one : *dzv_two) << name;
        EXPECT_NE(r.errors.find("vgapal import: wrote " + name + "\n"), std::string::npos) << name;
    }
    expect_no_hidden_files(s);
}

TEST(Export, SeveralPalettesInOneCallEachWithItsOwnBackground) {
    Scratch s;
    const std::vector<std::uint8_t> a_prc = batch_test::prc_file(batch_test::six_bit_palette(1), 5);
    const std::vector<std::uint8_t> b_prc = batch_test::six_bit_palette(2);
    const auto a_dzv = interchange::encode_dzv(batch_test::background_pixels(1));
    const auto b_dzv = interchange::encode_dzv(batch_test::background_pixels(2));
    s.write("a.prc", a_prc);
    s.write("a.dzv", a_dzv);
    s.write("B.PRC", b_prc);
    s.write("B.DZV", b_dzv);
    s.write("lone.prc", b_prc);  // no background of its name
    auto wide = b_prc;
    wide[3 * 7] = 70;
    s.write("wide.prc", wide);
    s.write("wide.dzv", b_dzv);

    const auto r = run({"export", "a.prc", "lone.prc", "wide.prc", "B.PRC"}, s.dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.errors.find("lone.dzv does not exist"), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find("colour 7 has a level of 70"), std::string::npos) << r.errors;
    EXPECT_EQ(s.read("a.pcx"), menu_export(a_prc, a_dzv));
    EXPECT_EQ(s.read("B.PCX"), menu_export(b_prc, b_dzv));
    EXPECT_FALSE(s.exists("lone.pcx"));
    EXPECT_FALSE(s.exists("wide.pcx"));
    expect_no_hidden_files(s);

    std::filesystem::create_directory(s.path("out"));
    ASSERT_EQ(run({"export", "a.prc", "B.PRC", "-o", "out"}, s.dir).status, 0);
    EXPECT_EQ(s.read("out/a.pcx"), s.read("a.pcx"));
    EXPECT_EQ(s.read("out/B.PCX"), s.read("B.PCX"));
    ASSERT_EQ(run({"export", "a.prc", "-o", "out", "--background", "B.DZV"}, s.dir).status, 0);
    EXPECT_EQ(s.read("out/a.pcx"), menu_export(a_prc, b_dzv));
}

TEST(Export, OutputAndBackgroundOptionsThatDoNotFitSeveralPalettes) {
    Scratch s;
    s.write("a.prc", batch_test::six_bit_palette(1));
    s.write("b.prc", batch_test::six_bit_palette(2));
    s.write("a.dzv", interchange::encode_dzv(batch_test::background_pixels(1)));
    s.write("b.dzv", interchange::encode_dzv(batch_test::background_pixels(2)));
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{"export", "a.prc", "b.prc", "-o", "one.pcx"},
         "with several palettes, -o names a directory"},
        {{"export", "a.prc", "b.prc", "-o", "missing/"},
         "with several palettes, -o names a directory"},
        {{"export", "a.prc", "b.prc", "--background", "a.dzv"},
         "--background goes with one palette"},
        {{"export", "-o", "x.pcx"}, "needs a PALETTE"},
    };
    const auto before = s.names();
    for (const Case& c : cases) {
        const auto r = run(c.args, s.dir);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.errors.find(std::string("vgapal export: ") + c.message), std::string::npos)
            << r.errors;
        EXPECT_EQ(s.names(), before) << c.message;
    }
}

TEST(Info, TellsPcxHeaderDzvColoursPaletteLevelsAndDescriptionLines) {
    Scratch s;
    write_source_png(s, "src.png");
    python("from PIL import Image\nImage.open(" + quoted(s.path("src.png")) + ").save(" +
           quoted(s.path("pic.pcx")) + ")\n");
    std::vector<std::uint8_t> pixels(interchange::kBackgroundBytes, 4);
    pixels[17] = 200;
    pixels[56399] = 9;
    s.write("bg.dzv", interchange::encode_dzv(pixels));
    auto palette = batch_test::six_bit_palette(13);
    s.write("GOOD.PRC", palette);
    s.write_text("GOOD.CDT", std::string("a\r\nb\r\nc\r\n"));
    palette[5] = 64;
    s.write("BAD.PRC", palette);

    const auto r =
        run({"info", "--json", "pic.pcx", "bg.dzv", "GOOD.PRC", "BAD.PRC", "GOOD.CDT", "src.png"},
            s.dir);
    ASSERT_EQ(r.status, 0) << r.errors;
    const std::string out = python_on_json(
        r.output,
        "assert info['schema_version'] == 2\n"
        "pcx, dzv, good, bad, cdt, png = info['files']\n"
        "print(pcx['kind'], pcx['version'], pcx['bits_per_pixel'], pcx['width'], pcx['height'],\n"
        "      pcx['planes'], pcx['bytes_per_line'], pcx['importable'], pcx['palette_levels'])\n"
        "print(dzv['kind'], dzv['size'], dzv['header_ok'], dzv['decoded_bytes'], "
        "dzv['colours_used'],\n"
        "      dzv['lowest_index'], dzv['highest_index'])\n"
        "print(good['palette_levels'], good['largest_level'], good['fits_6_bits'], "
        "good['description_lines'])\n"
        "print(bad['largest_level'], bad['fits_6_bits'], 'description_lines' in bad)\n"
        "print(cdt['kind'], cdt['description_lines'])\n"
        "print(png['kind'], png['colour_type'], png['bit_depth'], png['importable'])\n");
    EXPECT_EQ(out,
              "PCX picture 5 8 1200 47 1 1200 True 8-bit\n"
              "DZV background 56874 True 56400 3 4 200\n"
              "6-bit 63 True 3\n"
              "64 False False\n"
              "description file 3\n"
              "PNG picture indexed 8 True\n");

    const auto text = run({"info", "bg.dzv", "missing.prc"}, s.dir);
    EXPECT_EQ(text.status, 1);
    EXPECT_NE(text.output.find("bg.dzv\n  size: 56874\n  kind: DZV background\n"),
              std::string::npos)
        << text.output;
    EXPECT_NE(text.errors.find("missing.prc"), std::string::npos);
}

// The entries a background or an indexed picture uses, each with its pixels, as Pillow counts
// them; a picture of RGB colours has no entries to list.
TEST(Info, ListsTheEntriesABackgroundOrAnIndexedPictureUses) {
    Scratch s;
    write_source_png(s, "src.png", 300, 20);
    python("from PIL import Image\nim = Image.open(" + quoted(s.path("src.png")) + ")\n" +
           "im.save(" + quoted(s.path("pic.pcx")) + ")\n" + "im.convert('RGB').save(" +
           quoted(s.path("rgb.png")) + ")\n");
    std::vector<std::uint8_t> pixels(interchange::kBackgroundBytes, 4);
    pixels[17] = 200;
    pixels[56399] = 9;
    s.write("bg.dzv", interchange::encode_dzv(pixels));

    const auto r = run({"info", "--json", "src.png", "pic.pcx", "bg.dzv", "rgb.png"}, s.dir);
    ASSERT_EQ(r.status, 0) << r.errors;
    const std::string out = python_on_json(
        r.output,
        "from PIL import Image\n"
        "png, pcx, dzv, rgb = info['files']\n"
        "counts = {e: n for n, e in Image.open(" +
            quoted(s.path("src.png")) +
            ").getcolors(256)}\n"
            "listed = lambda f: {c['entry']: c['pixels'] for c in f['entry_pixels']}\n"
            "print(listed(png) == counts, listed(pcx) == counts, len(counts))\n"
            "print(dzv['entry_pixels'])\n"
            "print('entry_pixels' in rgb)\n");
    EXPECT_EQ(out,
              "True True 256\n"
              "[{'entry': 4, 'pixels': 56398}, {'entry': 9, 'pixels': 1}, "
              "{'entry': 200, 'pixels': 1}]\n"
              "False\n");

    const auto text = run({"info", "bg.dzv"}, s.dir);
    EXPECT_NE(text.output.find("  entry_pixels:\n    4: 56398\n    9: 1\n    200: 1\n"),
              std::string::npos)
        << text.output;
}

TEST(Commands, HelpTextsAndUnknownCommands) {
    Scratch s;
    const auto help = run({"import", "--help"}, s.dir);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind("Usage: vgapal import PICTURE... [--palette PRC", 0), 0u)
        << help.output;
    const auto palette_help = run({"palette", "--help"}, s.dir);
    EXPECT_NE(palette_help.output.find("palette get FILE"), std::string::npos);
    EXPECT_NE(palette_help.output.find("palette put FILE --from SOURCE"), std::string::npos);
    const auto all = run({"help"}, s.dir);
    for (const char* name : {"import", "export", "palette get", "palette put", "print", "info"}) {
        EXPECT_NE(all.output.find(std::string("vgapal ") + name), std::string::npos) << name;
    }
    EXPECT_EQ(run({"print", "a", "--json"}, s.dir).status, 2);
}

}  // namespace
