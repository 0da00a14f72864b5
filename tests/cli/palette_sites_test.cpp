// The palettes of today's palette sites and paint programs through palette get and palette put:
// files laid out at test time by Python from each format's public description (no tool on Debian
// writes them) and by Pillow and ImageMagick (palette pictures), and the files vgapal writes read
// back by a reader of Python's own, written from the same description.
#include <gtest/gtest.h>

#include "interchange/gpl_palette.hpp"
#include "tests/support/batch_test_support.hpp"

namespace {

using batch_test::python;
using batch_test::quoted;
using batch_test::run;
using batch_test::run_tool;
using batch_test::Scratch;
using Bytes = std::vector<std::uint8_t>;
using interchange::Rgb8;

// Sixteen colours of 8-bit levels, most of which lose their low bits in 6 bits.
const char* kColours = "[(i * 17, 255 - i * 13, (i * 61) % 256) for i in range(16)]";

// Python's writers and readers of the formats, from their public descriptions.
const char* kFormats = R"(import struct
def be16(v): return struct.pack('>H', v)
def name16(s): return s.encode('utf-16-be') + b'\0\0'
def write_hex(c): return ''.join('%02x%02x%02x\n' % t for t in c).encode()
def write_paintnet(c):
    return ('; paint.net Palette File\r\n; Colors: %d\r\n' % len(c) +
            ''.join('FF%02X%02X%02X\r\n' % t for t in c)).encode()
def ase_colour(name, rgb):
    data = be16(len(name) + 1) + name16(name) + b'RGB ' + b''.join(struct.pack('>f', v / 255) for v in rgb) + be16(2)
    return be16(1) + struct.pack('>I', len(data)) + data
def ase_group(name, colours):
    start = be16(len(name) + 1) + name16(name)
    return [be16(0xC001) + struct.pack('>I', len(start)) + start] + colours + [be16(0xC002) + struct.pack('>I', 0)]
def write_ase(c):
    blocks = ase_group('First', [ase_colour('c%d' % i, t) for i, t in enumerate(c[:9])])
    blocks += ase_group('Second', [ase_colour('c%d' % (i + 9), t) for i, t in enumerate(c[9:])])
    return b'ASEF' + be16(1) + be16(0) + struct.pack('>I', len(blocks)) + b''.join(blocks)
def write_aco(c):
    v1 = be16(1) + be16(len(c)) + b''.join(be16(0) + b''.join(be16(v * 257) for v in t) + be16(0) for t in c)
    v2 = be16(2) + be16(len(c)) + b''.join(be16(0) + b''.join(be16(v * 257) for v in t) + be16(0) +
                                           struct.pack('>I', len('c%d' % i) + 1) + name16('c%d' % i)
                                           for i, t in enumerate(c))
    return v1 + v2
def read_hex(b): return [tuple(int(l[k:k + 2], 16) for k in (0, 2, 4)) for l in b.decode().split() if l]
def read_paintnet(b):
    return [tuple(int(l[k:k + 2], 16) for k in (2, 4, 6)) for l in b.decode().splitlines() if l and not l.startswith(';')]
def read_ase(b):
    assert b[:4] == b'ASEF'
    n, at, out = struct.unpack('>I', b[8:12])[0], 12, []
    for _ in range(n):
        kind, size = struct.unpack('>HI', b[at:at + 6]); body = b[at + 6:at + 6 + size]; at += 6 + size
        if kind != 1: continue
        units = struct.unpack('>H', body[:2])[0]; model = body[2 + 2 * units:6 + 2 * units]
        assert model == b'RGB ', model
        rgb = struct.unpack('>fff', body[6 + 2 * units:18 + 2 * units])
        out.append((body[2:2 * units].decode('utf-16-be'), tuple(round(v * 255) for v in rgb)))
    return out
def read_aco(b):
    version, n = struct.unpack('>HH', b[:4]); at = 4 + 10 * n
    assert version == 1 and struct.unpack('>H', b[at:at + 2])[0] == 2
    at += 4; out = []
    for _ in range(n):
        space, r, g, bl, _z = struct.unpack('>HHHHH', b[at:at + 10]); at += 10
        units = struct.unpack('>I', b[at:at + 4])[0]; name = b[at + 4:at + 2 + 2 * units].decode('utf-16-be')
        at += 4 + 2 * units
        assert space == 0
        out.append((name, (r // 257, g // 257, bl // 257)))
    return out
)";

// Keeps the colours of a printed GIMP palette and drops its names, so a test that cares about
// names has to search the output itself.
std::vector<Rgb8> gpl_colours(const std::string& text) {
    return interchange::read_gpl(batch_test::bytes_of(text)).colours;
}

// The C++ twin of kColours: both formulas must change together, or each comparison against
// Python's files fails. Green falls no lower than 255 - 15 * 13 = 60; blue wraps, as at i = 5,
// where 305 becomes 49.
std::vector<Rgb8> expected_colours() {
    std::vector<Rgb8> colours;
    for (int i = 0; i < 16; ++i) {
        colours.push_back({static_cast<std::uint8_t>(i * 17),
                           static_cast<std::uint8_t>(255 - i * 13),
                           static_cast<std::uint8_t>((i * 61) % 256)});
    }
    return colours;
}

// Python lays the same sixteen colours out in five files. Each one is read with get, which must
// show the full 8-bit levels, and then put into a new palette file, which must hold them in 6 bits
// and warn of the loss.
TEST(PaletteSites, PalettesFromOutsideReadAndPutWithTheLevelsTheyHold) {
    Scratch s;
    python(std::string(kFormats) + "c = " + kColours + "\nd = " + quoted(s.dir) +
           "\n"
           "open(d + '/site.hex', 'wb').write(write_hex(c))\n"
           "open(d + '/site-hex.txt', 'wb').write(write_hex(c))\n"
           "open(d + '/paintnet.txt', 'wb').write(write_paintnet(c))\n"
           "open(d + '/swatches.ase', 'wb').write(write_ase(c))\n"
           "open(d + '/swatches.aco', 'wb').write(write_aco(c))\n");
    const std::vector<Rgb8> colours = expected_colours();
    // Their levels lose their low bits in 6 bits where widening does not give them back.
    std::size_t lost = 0;
    for (const Rgb8& c : colours) {
        // A level v is stored as v / 4 and widened again to 4n + 3, with 0 staying 0. So 17
        // becomes 4 and comes back as 19, which counts as lost, while 255 becomes 63 and comes
        // back whole. The comparison adds 0 or 1.
        for (const std::uint8_t v : c) lost += (v / 4 == 0 ? 0 : v / 4 * 4 + 3) != v;
    }
    for (const char* file :
         {"site.hex", "site-hex.txt", "paintnet.txt", "swatches.ase", "swatches.aco"}) {
        SCOPED_TRACE(file);
        const auto got = run({"palette", "get", file}, s.dir);
        ASSERT_EQ(got.status, 0) << got.errors;
        EXPECT_EQ(gpl_colours(got.output), colours);
        // Written anew in each round, so that the colours put from one format cannot make the
        // check of the next one pass.
        s.write("game.prc", batch_test::prc_file(batch_test::six_bit_palette(4), 50));
        const auto put = run({"palette", "put", "game.prc", "--from", file}, s.dir);
        ASSERT_EQ(put.status, 0) << put.errors;
        // The 48 levels are 16 colours of 3 levels each, and the count of lost ones must agree
        // with the sum made above.
        EXPECT_NE(put.errors.find("warning: " + std::string(file) + ": " + std::to_string(lost) +
                                  " of its 48 levels lost their low bits"),
                  std::string::npos)
            << put.errors;
        const Bytes prc = s.read("game.prc");
        for (std::size_t i = 0; i < colours.size(); ++i) {
            for (std::size_t c = 0; c < 3; ++c) {
                // The palette starts at byte 50, so level c of colour i is at 50 + 3 * i + c. The
                // blue of colour 2 is at byte 58 and goes from 122 to 30.
                EXPECT_EQ(prc[50 + 3 * i + c], colours[i][c] / 4) << i;
            }
        }
    }
    const auto ase = run({"palette", "get", "swatches.ase"}, s.dir);
    // write_ase puts c0 to c8 in the first group, so c9 appears only if reading goes on past the
    // end of that group and the start of the next.
    EXPECT_NE(ase.output.find("\tc9\n"), std::string::npos)
        << ase.output;  // the second group's first
}

// A 6-bit palette is written out in four formats. Python's readers check the levels and names in
// each file, then the file is put back into a palette file that must end up equal to the first one
// byte for byte.
TEST(PaletteSites, WrittenPalettesReadBackByAnotherReaderAndPutBackWhole) {
    Scratch s;
    const Bytes palette = batch_test::six_bit_palette(7);
    s.write("hills.prc", batch_test::prc_file(palette, 232));
    std::string descriptions;
    // These lines are the only source of the words "Colour no 255" looked for below, so finding
    // them in a swatch file shows that get took its names from hills.cdt.
    for (int i = 0; i < 256; ++i) descriptions += "Colour no " + std::to_string(i) + "\r\n";
    s.write_text("hills.cdt", descriptions);
    const std::string widened = batch_test::widened_levels(palette);
    for (const char* out : {"out.hex", "out.txt", "out.ase", "out.aco"}) {
        SCOPED_TRACE(out);
        ASSERT_EQ(run({"palette", "get", "hills.prc", "-o", out}, s.dir).status, 0);
        // The last arm takes whatever is left, so a format added to the list above needs an arm of
        // its own or it is read as ACO.
        const std::string reader = std::string(out).ends_with(".hex")   ? "read_hex"
                                   : std::string(out).ends_with(".txt") ? "read_paintnet"
                                   : std::string(out).ends_with(".ase") ? "read_ase"
                                                                        : "read_aco";
        // The ASE and ACO readers return pairs of name and colour, the other two bare colours. The
        // script tells them apart by the first item and flattens both to one list of levels. For
        // the named formats got[255] also needs all 256 entries to be there.
        EXPECT_EQ(
            python(std::string(kFormats) + "got = " + reader + "(open(" + quoted(s.path(out)) +
                   ", 'rb').read())\n"
                   "named = got and isinstance(got[0][0], str)\n"
                   "levels = [v for e in got for v in (e[1] if named else e)]\n"
                   "want = [" +
                   widened +
                   "]\n"
                   "print(levels == want, got[255][0] if named else 'no names')\n"),
            std::string("True ") +
                (reader == "read_ase" || reader == "read_aco" ? "Colour no 255" : "no names") +
                "\n");
        // Starts from another palette at the same offset, so equality with hills.prc has to come
        // from put. No level is lost on the way: 20 widens to 83, and 83 / 4 is 20 again.
        s.write("back.prc", batch_test::prc_file(batch_test::six_bit_palette(9), 232));
        ASSERT_EQ(run({"palette", "put", "back.prc", "--from", out}, s.dir).status, 0);
        EXPECT_EQ(s.read("back.prc"), s.read("hills.prc"));
    }
}

TEST(PaletteSites, PalettePicturesOfPillowAndImageMagickGiveTheirPixelsInOrder) {
    Scratch s;
    // The same row of sixteen pixels is saved with and without an alpha channel; both must give
    // the same colours, the alpha left out.
    python(
        "from PIL import Image\n"
        "c = " +
        std::string(kColours) +
        "\n"
        "p = Image.new('RGB', (16, 1))\n"
        "for x, t in enumerate(c): p.putpixel((x, 0), t)\n"
        "p.save(" +
        quoted(s.path("pillow.png")) +
        ")\n"
        "p.convert('RGBA').save(" +
        quoted(s.path("pillow-rgba.png")) + ")\n");
    // PNG24: asks for true colour, since ImageMagick may otherwise store so few colours as an
    // indexed picture, which would test another path. The macro is needed because a fatal failure
    // inside a helper returns only from that helper.
    ASSERT_NO_FATAL_FAILURE(run_tool("cd " + quoted(s.dir) +
                                     " && convert -size 1x1 xc:'#102030' xc:'#405060' xc:'#fedcba' "
                                     "+append PNG24:magick.png"));
    EXPECT_EQ(gpl_colours(run({"palette", "get", "pillow.png"}, s.dir).output), expected_colours());
    EXPECT_EQ(gpl_colours(run({"palette", "get", "pillow-rgba.png"}, s.dir).output),
              expected_colours());
    // The expected levels are the hex digits above in decimal, #fedcba being 254, 220, 186. The
    // outer parentheses keep the preprocessor from splitting the braced list at its commas.
    EXPECT_EQ(gpl_colours(run({"palette", "get", "magick.png"}, s.dir).output),
              (std::vector<Rgb8>{{16, 32, 48}, {64, 80, 96}, {254, 220, 186}}));
    // A picture of colours two pixels high is no palette.
    python("from PIL import Image\nImage.new('RGB', (4, 2)).save(" + quoted(s.path("two.png")) +
           ")\n");
    EXPECT_EQ(run({"palette", "get", "two.png"}, s.dir).status, 1);
}

TEST(PaletteSites, RealFilesAct771PlteBeyondTheDepthAndTextThatIsNoPalette) {
    Scratch s;
    // A 1-bit PNG whose PLTE holds 5 colours, laid out by hand; and an ACT of 771 bytes.
    python(
        "import struct, zlib\n"
        "def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', "
        "zlib.crc32(t + d))\n"
        "png = b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 8, 1, 1, 3, 0, "
        "0, 0))\n"
        "png += chunk(b'PLTE', bytes([10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, "
        "150]))\n"
        "png += chunk(b'IDAT', zlib.compress(b'\\x00\\x55')) + chunk(b'IEND', b'')\n"
        "open(" +
        quoted(s.path("wide.png")) +
        ", 'wb').write(png)\n"
        "act = bytes((i * 7) % 256 for i in range(768)) + b'\\x00\\x10\\xff'\n"
        "open(" +
        quoted(s.path("converted.act")) + ", 'wb').write(act)\n");
    // Pixels of one bit can reach only entries 0 and 1, yet all five colours of the PLTE chunk are
    // expected: its length sets the count, not the bit depth.
    EXPECT_EQ(gpl_colours(run({"palette", "get", "wide.png"}, s.dir).output),
              (std::vector<Rgb8>{
                  {10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {100, 110, 120}, {130, 140, 150}}));
    const auto act = gpl_colours(run({"palette", "get", "converted.act"}, s.dir).output);
    // Three bytes follow the 768 of the table and must not change the count. An assertion that
    // stops the test is needed here, because act[255] is read below.
    ASSERT_EQ(act.size(), 256u);
    EXPECT_EQ(act[0], (Rgb8{0, 7, 14}));
    // Byte k of the table is k * 7 modulo 256, and entry 255 starts at byte 765, which gives 235,
    // 242 and 249.
    EXPECT_EQ(act[255], (Rgb8{static_cast<std::uint8_t>(765 * 7 % 256),
                              static_cast<std::uint8_t>(766 * 7 % 256),
                              static_cast<std::uint8_t>(767 * 7 % 256)}));
    // A text of notes longer than a palette is refused as text, with no word of --levels 8.
    std::string notes;
    while (notes.size() < 900) notes += "These are notes on the mod, not a palette.\n";
    // 21 lines of 43 characters make 903 bytes, more than the 768 of a palette, so the length
    // alone cannot be the ground for refusing it.
    s.write_text("notes.txt", notes);
    s.write("copy.prc", batch_test::prc_file(batch_test::six_bit_palette(1), 0));
    const auto refused = run({"palette", "put", "copy.prc", "--from", "notes.txt"}, s.dir);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.errors.find("its bytes are text"), std::string::npos) << refused.errors;
    // Letters have codes above 63, such as 84 for T, just as levels of 8 bits can. The refusal
    // must name the text and not suggest an option for such levels.
    EXPECT_EQ(refused.errors.find("--levels 8"), std::string::npos) << refused.errors;
}

}  // namespace
