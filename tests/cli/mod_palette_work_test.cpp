// A whole mod's palette work, tried as a modder would on a folder of backgrounds and pictures:
// remap to a reordered palette (with repeated entries and avoided ranges) leaves every picture
// looking the same pixel for pixel, as Pillow sees it; usage and check agree with Pillow's
// counts; diff and git's textconv show exactly the changed entries.
#include <gtest/gtest.h>

#include <algorithm>

#include "interchange/dzv_codec.hpp"
#include "tests/support/batch_test_support.hpp"

namespace {

using batch_test::python;
using batch_test::python_on_json;
using batch_test::quoted;
using batch_test::run;
using batch_test::Scratch;
using batch_test::shell_output;
using Bytes = std::vector<std::uint8_t>;

// 256 colours of 6-bit levels, all apart but for two pairs that repeat: 20 is 10's colour and
// 31 is 30's, as palettes of real mods have them.
Bytes old_palette() {
    Bytes p(768);
    for (std::size_t i = 0; i < 256; ++i) {
        p[3 * i] = static_cast<std::uint8_t>(i & 63);
        p[3 * i + 1] = static_cast<std::uint8_t>((i >> 6) * 20 + 3);
        p[3 * i + 2] = static_cast<std::uint8_t>(i * 7 % 64);
    }
    std::copy_n(p.begin() + 30, 3, p.begin() + 60);
    std::copy_n(p.begin() + 90, 3, p.begin() + 93);
    return p;
}

// The old palette the other way round (entry j has old entry 255 - j's colour), but for entry 240,
// which keeps its colour (so that colour stands at 15 and at 240), and old entry 15's colour at
// 245 (where a second one of old 10's stood): every old colour is there.
Bytes reordered_palette(const Bytes& old) {
    Bytes p(768);
    for (std::size_t j = 0; j < 256; ++j)
        std::copy_n(old.begin() + 3 * (255 - j), 3, p.begin() + 3 * j);
    std::copy_n(old.begin() + 3 * 240, 3, p.begin() + 3 * 240);
    std::copy_n(old.begin() + 3 * 15, 3, p.begin() + 3 * 245);
    return p;
}

struct ModFolder {
    Scratch s;
    Bytes old = old_palette();
    Bytes reordered = reordered_palette(old);

    ModFolder() {
        s.write("old.prc", batch_test::prc_file(old, 0));
        s.write("new.prc", batch_test::prc_file(reordered, 0));
        s.write("bg.dzv", interchange::encode_dzv(batch_test::background_pixels(3)));
        s.write("bg-old.dzv", s.read("bg.dzv"));
        // Pillow's pictures in the old palette, every entry used.
        python(
            "from PIL import Image\n"
            "p = Image.new('P', (40, 9))\n"
            "p.putpalette([" +
            batch_test::widened_levels(old) +
            "])\n"
            "for y in range(9):\n"
            "    for x in range(40): p.putpixel((x, y), (x * 7 + y * 31) % 256)\n"
            "p.save(" +
            quoted(s.path("pic.pcx")) +
            ")\n"
            "p.save(" +
            quoted(s.path("pic.png")) +
            ")\n"
            "p.convert('RGB').save(" +
            quoted(s.path("pic-rgb.png")) +
            ")\n"
            // An odd width, whose lines Pillow pads, and runs longer than a PCX run holds.
            "q = Image.new('P', (141, 3), 200)\n"
            "q.putpalette([" +
            batch_test::widened_levels(old) +
            "])\n"
            "for x in range(0, 141, 9): q.putpixel((x, 1), 250)\n"
            "q.save(" +
            quoted(s.path("wide.pcx")) +
            ")\n"
            "q.convert('RGB').save(" +
            quoted(s.path("wide-rgb.png")) + ")\n");
    }

    // Whether the picture shows, pixel for pixel, the colours of the RGB picture `reference`.
    std::string looks_like(const std::string& picture, const std::string& reference) const {
        return python(
            "from PIL import Image\n"
            "a = list(Image.open(" +
            quoted(s.path(picture)) +
            ").convert('RGB').getdata())\n"
            "b = list(Image.open(" +
            quoted(s.path(reference)) +
            ").convert('RGB').getdata())\n"
            "bad = [i for i in range(len(b)) if a[i] != b[i]]\n"
            "print('same' if len(a) == len(b) and not bad else 'differs at %s' % bad[:5])\n");
    }
};

TEST(Remap, AReorderedPaletteLeavesEveryPictureLookingTheSame) {
    ModFolder mod;
    const auto r = run(
        {"remap", "--from", "old.prc", "--to", "new.prc", "bg.dzv", "pic.pcx", "pic.png", "--json"},
        mod.s.dir);
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(mod.looks_like("pic.pcx", "pic-rgb.png"), "same\n");
    EXPECT_EQ(mod.looks_like("pic.png", "pic-rgb.png"), "same\n");
    // The background in the new palette shows what it showed in the old one.
    ASSERT_EQ(
        run({"export", "old.prc", "--background", "bg-old.dzv", "-o", "bg-old.png"}, mod.s.dir)
            .status,
        0);
    ASSERT_EQ(
        run({"export", "new.prc", "--background", "bg.dzv", "-o", "bg-new.png"}, mod.s.dir).status,
        0);
    EXPECT_EQ(mod.looks_like("bg-new.png", "bg-old.png"), "same\n");
    // The repeated entries went by their colour: 10 and 20 (one colour) both to 235, 30 and 31
    // (one colour, at 224 and 225 of the new palette) both to the lowest, 224; 240 stays itself,
    // though its colour stands at 15 too.
    EXPECT_EQ(python_on_json(r.output,
                             "for f in info['files']:\n"
                             "    m = {e['entry']: (e['to'], e['distance']) for e in f['moves']}\n"
                             "    print(f['file'], m[10], m[20], m[30], m[31], m[240], m[15],\n"
                             "          f['entries_not_exact'], f['largest_distance'])\n"),
              "bg.dzv (235, 0) (235, 0) (224, 0) (224, 0) (240, 0) (245, 0) 0 0\n"
              "pic.pcx (235, 0) (235, 0) (224, 0) (224, 0) (240, 0) (245, 0) 0 0\n"
              "pic.png (235, 0) (235, 0) (224, 0) (224, 0) (240, 0) (245, 0) 0 0\n");
}

TEST(Remap, AvoidedEntriesAreNeverTargetsAndThePicturesStillLookTheSame) {
    // 15 and 224 have twins (240 and 225): without them the pictures look the same.
    ModFolder mod;
    const auto twins = run({"remap", "--from", "old.prc", "--to", "new.prc", "--avoid", "15,224",
                            "pic.pcx", "pic.png", "bg.dzv", "--json"},
                           mod.s.dir);
    ASSERT_EQ(twins.status, 0) << twins.errors;
    EXPECT_EQ(mod.looks_like("pic.pcx", "pic-rgb.png"), "same\n");
    EXPECT_EQ(mod.looks_like("pic.png", "pic-rgb.png"), "same\n");
    EXPECT_EQ(python_on_json(twins.output,
                             "print([(f['entries_not_exact'], {e['entry']: e['to'] for e in "
                             "f['moves']}[30]) for f in info['files']])\n"),
              "[(0, 225), (0, 225), (0, 225)]\n");
    const auto check = run(
        {"check", "--allowed", "0-14,16-223,225-255", "pic.pcx", "pic.png", "bg.dzv"}, mod.s.dir);
    EXPECT_EQ(check.status, 0) << check.output;
    // The colours of 250-255 (old 0-5) have no twin: they go to the nearest allowed entries, and
    // the background's line counts them.
    ModFolder again;
    const auto nearest =
        run({"remap", "--from", "old.prc", "--to", "new.prc", "--avoid", "250-255", "bg.dzv"},
            again.s.dir);
    ASSERT_EQ(nearest.status, 0) << nearest.errors;
    EXPECT_NE(nearest.output.find(" pixels changed entry, 6 of 256 entries used not exact, "
                                  "largest distance "),
              std::string::npos)
        << nearest.output << nearest.errors;
    EXPECT_EQ(run({"check", "--allowed", "0-249", "bg.dzv"}, again.s.dir).status, 0);
}

TEST(Remap, ExactRefusesMapWinsAndNoClobberOnlyTells) {
    ModFolder mod;
    Bytes fewer = mod.reordered;
    fewer[3 * 128 + 2] ^= 1;  // new entry 128 is old entry 127's colour no more
    mod.s.write("fewer.prc", batch_test::prc_file(fewer, 0));
    const Bytes before = mod.s.read("pic.pcx");
    const Bytes background = mod.s.read("bg.dzv");
    const auto exact =
        run({"remap", "--from", "old.prc", "--to", "fewer.prc", "--exact", "bg.dzv"}, mod.s.dir);
    EXPECT_EQ(exact.status, 1);
    EXPECT_NE(exact.errors.find("bg.dzv: 1 entry it uses has no equal in fewer.prc: 127 ("),
              std::string::npos)
        << exact.errors;
    EXPECT_EQ(mod.s.read("bg.dzv"), background);
    // -n tells what would change and writes nothing; --map moves as it says.
    const auto dry =
        run({"remap", "--from", "old.prc", "--to", "new.prc", "-n", "pic.pcx"}, mod.s.dir);
    EXPECT_EQ(dry.status, 0) << dry.errors;
    EXPECT_TRUE(dry.output.starts_with("pic.pcx: 359 of 360 pixels changed entry")) << dry.output;
    EXPECT_EQ(mod.s.read("pic.pcx"), before);
    const auto mapped = run({"remap", "--from", "old.prc", "--to", "old.prc", "--map", "3:40,4:41",
                             "pic.png", "-o", "mapped.png", "--json"},
                            mod.s.dir);
    ASSERT_EQ(mapped.status, 0) << mapped.errors;
    EXPECT_EQ(python("from PIL import Image\n"
                     "a = list(Image.open(" +
                     quoted(mod.s.path("pic.png")) +
                     ").getdata())\n"
                     "b = list(Image.open(" +
                     quoted(mod.s.path("mapped.png")) +
                     ").getdata())\n"
                     "want = [{3: 40, 4: 41}.get(v, v) for v in a]\n"
                     "print(b == want)\n"),
              "True\n");
    const struct {
        std::vector<std::string> args;
        const char* message;
    } usage_errors[] = {
        {{"--avoid", "0-300"}, "--avoid takes entries and ranges"},
        {{"--avoid", "0-255"}, "--avoid leaves no entry"},
        {{"--map", "3:40", "--avoid", "40"}, "which --avoid keeps free"},
        {{"--map", "3:40,3:41"}, "--map moves entry 3 twice"},
        {{"--map", "3-4:40"}, "--map takes moves"},
    };
    for (const auto& c : usage_errors) {
        std::vector<std::string> args = {"remap", "--from",  "old.prc",
                                         "--to",  "new.prc", "pic.pcx"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = run(args, mod.s.dir);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
    }
    EXPECT_EQ(mod.s.read("pic.pcx"), before);
    // A picture of colours has no entries to move.
    const auto rgb =
        run({"remap", "--from", "old.prc", "--to", "new.prc", "pic-rgb.png"}, mod.s.dir);
    EXPECT_EQ(rgb.status, 1);
    EXPECT_NE(rgb.errors.find("pic-rgb.png: is a PNG picture of colours"), std::string::npos)
        << rgb.errors;
}

TEST(UsageAndCheck, AgreeWithPillowsCounts) {
    ModFolder mod;
    python(
        "from PIL import Image\n"
        "q = Image.new('P', (7, 5))\n"
        "q.putpalette([0, 0, 0] * 256)\n"
        "for y in range(5):\n"
        "    for x in range(7): q.putpixel((x, y), 17 if x == 3 and y > 1 else 250 + x % 3)\n"
        "q.save(" +
        quoted(mod.s.path("small.png")) + ")\n");
    const auto usage = run({"usage", "pic.pcx", "small.png", "bg.dzv", "--json"}, mod.s.dir);
    ASSERT_EQ(usage.status, 0) << usage.errors;
    // Pillow's histogram of each picture, and the background's pixels counted here.
    std::array<long, 256> dzv{};
    for (const std::uint8_t p : batch_test::background_pixels(3)) ++dzv[p];
    std::string dzv_counts;
    for (const long n : dzv) dzv_counts += std::to_string(n) + ",";
    EXPECT_EQ(python_on_json(
                  usage.output,
                  "from PIL import Image\n"
                  "hs = [Image.open(" +
                      quoted(mod.s.path("pic.pcx")) +
                      ").histogram(),\n"
                      "      Image.open(" +
                      quoted(mod.s.path("small.png")) +
                      ").histogram(),\n"
                      "      [" +
                      dzv_counts +
                      "]]\n"
                      "got = {e['entry']: (e['files'], e['pixels']) for e in info['entries']}\n"
                      "want = {k: (sum(1 for h in hs if h[k]), sum(h[k] for h in hs))\n"
                      "        for k in range(256) if any(h[k] for h in hs)}\n"
                      "print(got == want, info['free'])\n"),
              "True none\n");
    const auto two = run({"usage", "small.png"}, mod.s.dir);
    EXPECT_EQ(two.output,
              "entry  files     pixels\n"
              "   17      1          3\n"
              "  250      1         12\n"
              "  251      1         10\n"
              "  252      1         10\n"
              "free: 0-16,18-249,253-255\n");
    // check: each entry outside with its count and first pixel, as Pillow finds them.
    const auto check =
        run({"check", "--allowed", "0-16,18-250", "small.png", "pic.pcx", "--json"}, mod.s.dir);
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(
        python_on_json(check.output,
                       "from PIL import Image\n"
                       "for f in info['files']:\n"
                       "    im = Image.open(" +
                           quoted(mod.s.dir) +
                           " + '/' + f['file'])\n"
                           "    w, h = im.size\n"
                           "    px = [im.getpixel((x, y)) for y in range(h) for x in range(w)]\n"
                           "    want = []\n"
                           "    for k in sorted(set(px)):\n"
                           "        if k == 17 or k > 250:\n"
                           "            i = px.index(k)\n"
                           "            want.append({'entry': k, 'pixels': px.count(k), 'x': i % "
                           "w, 'y': i // w})\n"
                           "    print(f['outside'] == want, f['outside_pixels'] == sum(e['pixels'] "
                           "for e in want))\n"),
        "True True\nTrue True\n");
    const auto text = run({"check", "--allowed", "0-16,18-250", "small.png"}, mod.s.dir);
    EXPECT_EQ(text.output,
              "small.png: entry 17: 3 pixels, the first at x 3, y 2\n"
              "small.png: entry 251: 10 pixels, the first at x 1, y 0\n"
              "small.png: entry 252: 10 pixels, the first at x 2, y 0\n");
    EXPECT_EQ(run({"check", "--allowed", "0-255", "small.png", "bg.dzv"}, mod.s.dir).status, 0);
    // A file that is no background or indexed picture fails, the others are told.
    const auto mixed = run({"usage", "old.prc", "small.png"}, mod.s.dir);
    EXPECT_EQ(mixed.status, 1);
    EXPECT_NE(mixed.errors.find("old.prc: is not a background or a picture of colour indices"),
              std::string::npos)
        << mixed.errors;
    EXPECT_NE(mixed.output.find("free: 0-16,18-249,253-255"), std::string::npos) << mixed.output;
}

TEST(Diff, ShowsExactlyTheChangedEntriesWithTheirTextsAndDiffsStatus) {
    Scratch s;
    Bytes a = batch_test::six_bit_palette(1);
    Bytes b = a;
    b[3 * 5] = static_cast<std::uint8_t>((a[3 * 5] + 1) % 64);
    b[3 * 200 + 2] = static_cast<std::uint8_t>((a[3 * 200 + 2] + 9) % 64);
    s.write("a.prc", batch_test::prc_file(a, 10));
    s.write("b.prc", batch_test::prc_file(b, 0));
    std::string lines_a, lines_b;
    for (int i = 0; i < 256; ++i) {
        lines_a += (i == 200 ? std::string("Old sky") : "Colour " + std::to_string(i)) + "\r\n";
        lines_b += (i == 200 ? std::string("New sky") : "Colour " + std::to_string(i)) + "    \r\n";
    }
    s.write_text("a.cdt", lines_a);
    s.write_text("b.cdt", lines_b);
    const auto level = [&](const Bytes& p, int e) {
        return std::to_string(p[3 * e]) + " " + std::to_string(p[3 * e + 1]) + " " +
               std::to_string(p[3 * e + 2]);
    };
    const auto r = run({"diff", "a.prc", "b.prc"}, s.dir);
    EXPECT_EQ(r.status, 1) << r.errors;
    EXPECT_EQ(r.output, "5 " + level(a, 5) + " -> " + level(b, 5) + "  Colour 5\n200 " +
                            level(a, 200) + " -> " + level(b, 200) + "  * Old sky -> New sky\n");
    const auto same = run({"diff", "a.prc", "a.prc"}, s.dir);
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.output, "");
    EXPECT_EQ(run({"diff", "a.prc", "missing.prc"}, s.dir).status, 2);
    EXPECT_EQ(run({"diff", "a.prc"}, s.dir).status, 2);
    // Two GIMP palettes are compared in their 8-bit levels, a GIMP palette and a palette file at 6.
    s.write_text("a.gpl", "GIMP Palette\n1 2 3\tred\n100 100 100\tgrey\n");
    s.write_text("b.gpl", "GIMP Palette\n1 2 3\tred\n101 100 100\tgrey\n7 7 7\tnew\n");
    const auto eight = run({"diff", "a.gpl", "b.gpl", "--json"}, s.dir);
    EXPECT_EQ(eight.status, 1);
    EXPECT_EQ(python_on_json(eight.output,
                             "print(info['levels'], [(e['entry'], e.get('a_red'), e['b_red'], "
                             "e['b_text']) for e in info['entries']])\n"),
              "8-bit [(1, 100, 101, 'grey'), (2, None, 7, 'new')]\n");
    EXPECT_EQ(run({"diff", "a.gpl", "b.gpl"}, s.dir).output,
              "1 100 100 100 -> 101 100 100  grey\n2 none -> 7 7 7  *  -> new\n");
}

// git diff of a palette file through the textconv set-up the documentation gives: exactly the
// changed entries, whatever file names git gives the two sides.
TEST(Diff, GitsTextconvShowsExactlyTheChangedEntries) {
    Scratch s;
    const std::string binary = std::string(VGAPAL_BINARY_DIR) + "/vgapal";
    const std::string git = "cd " + quoted(s.dir) +
                            " && GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null git -c "
                            "user.name=t -c user.email=t@example.org ";
    Bytes palette = batch_test::six_bit_palette(2);
    s.write("hills.prc", batch_test::prc_file(palette, 100));
    s.write_text("hills.cdt", std::string(256, 'x'));  // a description file makes no difference
    s.write_text(".gitattributes", "*.prc diff=vgapal\n");
    int status = 0;
    shell_output(git + "init -q . && " + git + "config diff.vgapal.textconv " +
                     quoted(std::filesystem::path(binary + " palette get --plain")) + " && " + git +
                     "add . && " + git + "commit -qm palette",
                 &status);
    ASSERT_EQ(status, 0);
    palette[3 * 7] = static_cast<std::uint8_t>((palette[3 * 7] + 1) % 64);
    palette[3 * 99 + 1] = static_cast<std::uint8_t>((palette[3 * 99 + 1] + 1) % 64);
    s.write("hills.prc", batch_test::prc_file(palette, 100));
    for (const std::string& command : {std::string("diff -U0"), std::string("diff -U0 HEAD")}) {
        const std::string out = shell_output(git + command + " | grep '^[-+][^-+]'", &status);
        std::vector<std::string> lines;
        for (std::size_t at = 0; at < out.size();) {
            const std::size_t end = out.find('\n', at);
            lines.push_back(out.substr(at, end - at));
            at = end + 1;
        }
        ASSERT_EQ(lines.size(), 4u) << out;
        EXPECT_TRUE(lines[0].starts_with("-") && lines[0].ends_with("\tIndex 7")) << out;
        EXPECT_TRUE(lines[1].starts_with("+") && lines[1].ends_with("\tIndex 7")) << out;
        EXPECT_TRUE(lines[2].starts_with("-") && lines[2].ends_with("\tIndex 99")) << out;
        EXPECT_TRUE(lines[3].starts_with("+") && lines[3].ends_with("\tIndex 99")) << out;
    }
}

}  // namespace
