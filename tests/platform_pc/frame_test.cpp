// Frames: RGB of each mode through the colour registers, text cells with the 8 x 16 font, PNG
// files and the raw display dump.
#include "platform/pc/frame.hpp"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "expect_error.hpp"
#include "platform/pc/font.hpp"
#include "platform/pc/types.hpp"

using platform::Frame;
using platform::Vga;

namespace {

std::array<int, 3> rgb_at(const Frame& frame, int x, int y) {
    const auto at = static_cast<std::size_t>((y * frame.width + x) * 3);
    return {frame.rgb[at], frame.rgb[at + 1], frame.rgb[at + 2]};
}

TEST(RenderFrame, Mode13PixelsThroughTheRegisters) {
    Vga vga;
    vga.set_screen_mode(13);
    vga.set_colour_register(200, 63, 32, 1);
    vga.fill_box(10, 20, 10, 20, 200);
    vga.fill_box(319, 199, 319, 199, 1);  // default 0,0,42
    const Frame frame = platform::render_frame(vga);
    ASSERT_EQ(frame.width, 320);
    ASSERT_EQ(frame.height, 200);
    ASSERT_EQ(frame.rgb.size(), 320u * 200u * 3u);
    EXPECT_EQ(rgb_at(frame, 10, 20), (std::array<int, 3>{255, 130, 4}));
    EXPECT_EQ(rgb_at(frame, 319, 199), (std::array<int, 3>{0, 0, platform::level6_to_8(42)}));
    EXPECT_EQ(rgb_at(frame, 0, 0), (std::array<int, 3>{0, 0, 0}));
}

TEST(RenderFrame, ARegisterChangeShowsOnTheNextFrame) {
    Vga vga;
    vga.set_screen_mode(13);
    vga.fill_box(0, 0, 0, 0, 7);
    Frame frame;
    platform::render_frame_into(vga, frame);
    const auto before = rgb_at(frame, 0, 0);
    vga.set_colour_register(7, 0, 63, 0);
    platform::render_frame_into(vga, frame);
    EXPECT_NE(rgb_at(frame, 0, 0), before);
    EXPECT_EQ(rgb_at(frame, 0, 0), (std::array<int, 3>{0, 255, 0}));
}

TEST(RenderFrame, SizeOfEveryMode) {
    const std::array<std::array<int, 3>, 5> sizes{
        {{0, 640, 400}, {13, 320, 200}, {12, 640, 480}, {11, 640, 480}, {1, 320, 200}}};
    Frame frame;
    for (const auto& [mode, w, h] : sizes) {
        Vga vga;
        vga.set_screen_mode(mode);
        vga.set_screen_mode(mode == 0 ? 13 : 0);
        vga.set_screen_mode(mode);
        platform::render_frame_into(vga, frame);  // the buffer is reused between modes
        EXPECT_EQ(frame.width, w) << mode;
        EXPECT_EQ(frame.height, h) << mode;
        EXPECT_EQ(frame.rgb.size(), static_cast<std::size_t>(w * h * 3)) << mode;
    }
}

TEST(RenderFrame, FourColourModeUsesItsPalette) {
    Vga vga;
    vga.set_screen_mode(1);
    vga.fill_box(0, 0, 0, 0, 2);
    EXPECT_EQ(rgb_at(platform::render_frame(vga), 0, 0), (std::array<int, 3>{255, 85, 255}));
}

TEST(RenderFrame, TextCellsWithAttributeColours) {
    Vga vga;
    vga.set_text_colour(14 + 16, 1);  // blinking yellow on blue: drawn steady
    vga.move_text_cursor(2, 3);
    vga.write_text("A", false);
    const Frame frame = platform::render_frame(vga);
    const std::array<int, 3> yellow{255, 255, 85};
    const std::array<int, 3> blue{0, 0, 170};
    const platform::Glyph16& glyph = platform::glyph16('A');
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool on = glyph.rows[static_cast<std::size_t>(y)] & (0x80 >> x);
            ASSERT_EQ(rgb_at(frame, 16 + x, 16 + y), on ? yellow : blue) << x << "," << y;
        }
    }
    EXPECT_EQ(rgb_at(frame, 15, 16), (std::array<int, 3>{0, 0, 0}));
}

struct TempFile {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("vgapal-frame-test-" + std::to_string(::getpid()) + ".png");
    ~TempFile() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

TEST(WritePng, ReadableFileOfTheFramesSizeAndPixels) {
    Vga vga;
    vga.set_screen_mode(13);
    vga.set_colour_register(9, 10, 20, 30);
    vga.fill_box(5, 6, 5, 6, 9);
    const Frame frame = platform::render_frame(vga);
    TempFile file;
    platform::write_png(frame, file.path.string());

    std::ifstream in(file.path, std::ios::binary);
    const std::vector<unsigned char> bytes(std::istreambuf_iterator<char>(in), {});
    ASSERT_GT(bytes.size(), 33u);
    const std::vector<unsigned char> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), bytes.begin()));

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, file.path.c_str()));
    EXPECT_EQ(image.width, 320u);
    EXPECT_EQ(image.height, 200u);
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    EXPECT_EQ(std::vector<std::uint8_t>(pixels.begin(), pixels.end()), frame.rgb);
}

// A picture made band by band is the same file as the whole picture: its rows asked for in
// order, each band starting black, the last one short.
TEST(WritePng, APictureOfBandsIsWrittenAsTheWhole) {
    Frame whole;
    whole.width = 7;
    whole.height = 75;  // two bands of 32 rows and one of 11
    for (int i = 0; i < whole.width * whole.height * 3; ++i) {
        whole.rgb.push_back(static_cast<std::uint8_t>(i * 37 % 251));
    }
    TempFile at_once;
    platform::write_png(whole, at_once.path.string());
    TempFile banded;
    std::vector<int> asked;
    platform::write_png(
        whole.width, whole.height,
        [&](int first, Frame& band) {
            asked.push_back(first);
            EXPECT_EQ(band.width, whole.width);
            EXPECT_TRUE(
                std::all_of(band.rgb.begin(), band.rgb.end(), [](auto v) { return v == 0; }));
            const auto row = static_cast<std::size_t>(whole.width) * 3;
            std::copy_n(whole.rgb.begin() + static_cast<std::ptrdiff_t>(first * row),
                        band.height * row, band.rgb.begin());
        },
        banded.path.string());
    EXPECT_EQ(asked, (std::vector<int>{0, 32, 64}));
    std::ifstream a(at_once.path, std::ios::binary), b(banded.path, std::ios::binary);
    const std::vector<char> bytes_a(std::istreambuf_iterator<char>(a), {});
    const std::vector<char> bytes_b(std::istreambuf_iterator<char>(b), {});
    EXPECT_FALSE(bytes_a.empty());
    EXPECT_EQ(bytes_a, bytes_b);
}

TEST(WritePng, UnwritablePathIsAFileAccessError) {
    Vga vga;
    const Frame frame = platform::render_frame(vga);
    EXPECT_TRUE(raises(platform::ErrorCode::PathFileAccessError, [&] {
        platform::write_png(frame, "/nonexistent-directory-of-vgapal/x.png");
    }));
}

TEST(DumpDisplay, MemoryThenRegisters) {
    Vga vga;
    vga.write_text("Z", false);
    auto dump = platform::dump_display(vga);
    ASSERT_EQ(dump.size(), 4000u + 768u);
    EXPECT_EQ(dump[0], 'Z');
    EXPECT_EQ(dump[1], 0x07);
    EXPECT_EQ(dump[4000 + 3 * 6 + 1], 21);  // brown's green

    vga.set_screen_mode(13);
    vga.set_colour_register(255, 1, 2, 63);
    vga.memory()[320 * 199 + 319] = 77;
    dump = platform::dump_display(vga);
    ASSERT_EQ(dump.size(), 64000u + 768u);
    EXPECT_EQ(dump[63999], 77);
    EXPECT_EQ(dump[64000 + 765], 1);
    EXPECT_EQ(dump[64000 + 767], 63);
}

}  // namespace
