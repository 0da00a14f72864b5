// The PCX preview: a picture's top-left corner in the side area, as indices of the current palette.
#include "background/pcx_preview.hpp"

#include <gtest/gtest.h>

#include "platform/dos/dos.hpp"
#include "platform/dos/machine.hpp"
#include "platform/pc/screen.hpp"
#include "state/program_state.hpp"
#include "tests/background/pcx_fixtures.hpp"
#include "tests/support/test_pc.hpp"

namespace {

using background_fixtures::Bytes;
using background_fixtures::pcx_file;
using background_fixtures::PcxPicture;
using testing_support::TestPc;

constexpr std::uint8_t kUntouched = 0x77;

void prepare(TestPc&) {
    background_fixtures::fill_mode13_display(kUntouched);
}

std::uint8_t pixel(TestPc& pc, int x, int y) {
    return pc.machine().vga.memory()[static_cast<std::size_t>(320 * y + x)];
}

// Checks the side area: picture pixel (x, y) at (117 + x, 1 + y) inside the given size, the
// rest of the screen untouched.
void expect_shown(TestPc& pc, const Bytes& pixels, int line_bytes, int width, int height) {
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const int px = x - 117;
            const int py = y - 1;
            const bool shown = px >= 0 && px < width && py >= 0 && py < height;
            const std::uint8_t expected =
                shown ? pixels[static_cast<std::size_t>(line_bytes * py + px)] : kUntouched;
            ASSERT_EQ(pixel(pc, x, y), expected) << x << "," << y;
        }
    }
}

void preview(const std::string& path) {
    state::background().preview_path = path;
    background::preview_pcx();
}

TEST(Preview, BackgroundShowsItsLeft202ColumnsOnRows1To47) {
    TestPc pc;
    prepare(pc);
    const Bytes pixels = background_fixtures::sample_background();
    pc.write_file("HILL.PCX", pcx_file(background_fixtures::hill_picture(pixels)));
    const auto registers = pc.machine().vga.registers();
    preview("C:\\HILL.PCX");
    expect_shown(pc, pixels, 1200, 202, 47);
    // The picture's own palette is not used: the colours are the current palette's.
    EXPECT_EQ(pc.machine().vga.registers(), registers);
    EXPECT_EQ(platform::free_file_number(), 1);
}

TEST(Preview, TallNarrowPictureShowsIts142FirstRows) {
    TestPc pc;
    prepare(pc);
    Bytes pixels(100 * 300);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>(i / 100 + i % 7);
    PcxPicture p;
    p.xmax = 99;
    p.ymax = 299;
    p.bytes_per_plane_line = 100;
    p.palette = background_fixtures::sample_palette8();
    p.data = background_fixtures::encode_lines(pixels, 100);
    pc.write_file("TALL.PCX", pcx_file(p));
    preview("TALL.PCX");
    expect_shown(pc, pixels, 100, 100, 142);
    EXPECT_EQ(state::pcx().pcx_height, 142);
}

TEST(Preview, NoRowsShowNothing) {
    TestPc pc;
    prepare(pc);
    PcxPicture p = background_fixtures::hill_picture();
    p.ymin = 10;
    p.ymax = 4;
    pc.write_file("NONE.PCX", pcx_file(p));
    preview("NONE.PCX");
    expect_shown(pc, {}, 0, 0, 0);
}

TEST(Preview, LineShorterThanTheWidthShowsOnlyTheBytesItHolds) {
    TestPc pc;
    prepare(pc);
    // 1 bit per pixel: 200 pixels in 25 bytes per line.
    Bytes lines(25 * 30);
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = static_cast<std::uint8_t>(i * 3);
    PcxPicture p;
    p.bits_per_pixel = 1;
    p.xmax = 199;
    p.ymax = 29;
    p.bytes_per_plane_line = 25;
    p.palette = background_fixtures::sample_palette8();
    p.data = background_fixtures::encode_lines(lines, 25);
    pc.write_file("MONO.PCX", pcx_file(p));
    preview("MONO.PCX");
    expect_shown(pc, lines, 25, 25, 30);
}

}  // namespace
