// Console fonts: code page 437 to Unicode, the glyphs the program draws, the fallback box, the
// PSF1 reader and the error when the fonts are not installed.
#include "platform/pc/font.hpp"

#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "expect_error.hpp"
#include "platform/pc/cp437.hpp"
#include "platform/pc/font_psf.hpp"

namespace {

TEST(Cp437, UnicodeOfKnownCodes) {
    const std::pair<int, char32_t> cases[] = {
        {0, 0},      {1, U'☺'},   {2, U'☻'},   {3, U'♥'},   {15, U'☼'},  {16, U'►'},
        {17, U'◄'},  {24, U'↑'},  {25, U'↓'},  {26, U'→'},  {27, U'←'},  {31, U'▼'},
        {32, U' '},  {65, U'A'},  {126, U'~'}, {127, U'⌂'}, {128, U'Ç'}, {158, U'₧'},
        {176, U'░'}, {178, U'▓'}, {186, U'║'}, {187, U'╗'}, {188, U'╝'}, {200, U'╚'},
        {201, U'╔'}, {205, U'═'}, {219, U'█'}, {225, U'ß'}, {227, U'π'}, {254, U'■'},
    };
    for (const auto& [code, unicode] : cases) {
        EXPECT_EQ(platform::cp437_to_unicode(static_cast<std::uint8_t>(code)), unicode) << code;
    }
}

// The printable codes agree with the C library's own code page 437 conversion, code by code.
TEST(Cp437, PrintableCodesAgreeWithIconv) {
    iconv_t cd = iconv_open("UTF-32LE", "CP437");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1)) << "iconv has no CP437";
    for (int code = 32; code < 256; ++code) {
        if (code == 127) continue;  // iconv gives the control character, the PC shows a house
        char in = static_cast<char>(code);
        std::array<unsigned char, 4> out{};
        char* in_ptr = &in;
        char* out_ptr = reinterpret_cast<char*>(out.data());
        std::size_t in_left = 1;
        std::size_t out_left = out.size();
        ASSERT_NE(iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left), static_cast<std::size_t>(-1));
        const char32_t expected =
            out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
        EXPECT_EQ(platform::cp437_to_unicode(static_cast<std::uint8_t>(code)), expected) << code;
    }
    iconv_close(cd);
}

bool same_rows(const auto& a, const auto& b) {
    return a.rows == b.rows;
}

// The characters the program itself draws: frames, arrows and printable ASCII.
const int kDrawnCodes[] = {201, 205, 187, 186, 200, 188, 24, 25, 26, 27, 'A', '0', '~', '?'};

TEST(Glyphs, ProgramCharactersAreRealGlyphsInBothSizes) {
    const platform::GlyphSet eight = platform::load_glyph_set(platform::console_font_dir, 8);
    const platform::GlyphSet sixteen = platform::load_glyph_set(platform::console_font_dir, 16);
    for (int code : kDrawnCodes) {
        SCOPED_TRACE(code);
        const auto c = static_cast<std::uint8_t>(code);
        EXPECT_TRUE(eight.found[c]);
        EXPECT_TRUE(sixteen.found[c]);
        EXPECT_FALSE(same_rows(platform::glyph8(c), platform::fallback_glyph8()));
        EXPECT_FALSE(same_rows(platform::glyph16(c), platform::fallback_glyph16()));
    }
}

// The tables built into the program are the ones the console fonts give now: the build made them
// from these very fonts.
TEST(Glyphs, BuiltInTablesAreThoseOfTheInstalledFonts) {
    const platform::GlyphSet eight = platform::load_glyph_set(platform::console_font_dir, 8);
    const platform::GlyphSet sixteen = platform::load_glyph_set(platform::console_font_dir, 16);
    for (int c = 0; c < 256; ++c) {
        SCOPED_TRACE(c);
        const auto code = static_cast<std::uint8_t>(c);
        EXPECT_TRUE(std::equal(platform::glyph8(code).rows.begin(),
                               platform::glyph8(code).rows.end(), eight.rows[code].begin()));
        EXPECT_EQ(platform::glyph16(code).rows, sixteen.rows[code]);
    }
}

TEST(Glyphs, EverySixteenHighCodeIsCovered) {
    const platform::GlyphSet sixteen = platform::load_glyph_set(platform::console_font_dir, 16);
    for (int c = 0; c < 256; ++c) EXPECT_TRUE(sixteen.found[static_cast<std::size_t>(c)]) << c;
}

TEST(Glyphs, DistinctShapes) {
    const platform::Glyph8 blank{};
    const platform::Glyph16 blank16{};
    EXPECT_TRUE(same_rows(platform::glyph8(' '), blank));
    EXPECT_TRUE(same_rows(platform::glyph16(' '), blank16));
    EXPECT_TRUE(same_rows(platform::glyph8(0), blank));
    EXPECT_FALSE(same_rows(platform::glyph8('A'), platform::glyph8(' ')));
    EXPECT_FALSE(same_rows(platform::glyph16('A'), platform::glyph16('B')));
    // Double-line frame pieces are not drawn as their single-line stand-ins.
    EXPECT_FALSE(same_rows(platform::glyph8(205), platform::glyph8(196)));
    EXPECT_FALSE(same_rows(platform::glyph16(186), platform::glyph16(179)));
    EXPECT_FALSE(same_rows(platform::glyph16(201), platform::glyph16(218)));
    // Full block: every row set.
    for (std::uint8_t row : platform::glyph16(219).rows) EXPECT_EQ(row, 0xFF);
    for (std::uint8_t row : platform::glyph8(219).rows) EXPECT_EQ(row, 0xFF);
}

TEST(Glyphs, CodesNoEightHighFontHasGetTheBox) {
    const platform::GlyphSet eight = platform::load_glyph_set(platform::console_font_dir, 8);
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<std::size_t>(code);
        if (eight.found[c]) continue;
        EXPECT_TRUE(same_rows(platform::glyph8(static_cast<std::uint8_t>(code)),
                              platform::fallback_glyph8()))
            << code;
    }
}

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path = std::filesystem::temp_directory_path() /
               ("vgapal-font-test-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

TEST(Glyphs, MissingFontsRaiseADeviceError) {
    TempDir empty;
    for (int height : {8, 16}) {
        try {
            platform::load_glyph_set(empty.path, height);
            ADD_FAILURE() << "no error for height " << height;
        } catch (const platform::RunTimeError& e) {
            EXPECT_EQ(e.code(), platform::ErrorCode::DeviceIoError);
            EXPECT_EQ(e.detail(), "console fonts of console-setup-linux not found");
        }
    }
}

// A plain (uncompressed) PSF1 font of 256 glyphs, 8 high, with a Unicode table.
std::vector<std::uint8_t> tiny_font(bool cut_table) {
    std::vector<std::uint8_t> bytes{0x36, 0x04, 0x02, 8};
    for (int g = 0; g < 256; ++g) {
        for (int r = 0; r < 8; ++r) bytes.push_back(static_cast<std::uint8_t>(g));
    }
    const auto word = [&bytes](unsigned v) {
        bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    for (int g = 0; g < 256; ++g) {
        if (g == 0x41) {
            word(0x41);
            word(0x391);   // Greek capital alpha looks the same
            word(0xFFFE);  // a sequence: not a single character
            word(0x42);
            word(0x301);
        } else if (g == 0x43) {
            word(0x391);  // listed again by a later glyph: the first one keeps it
        }
        word(0xFFFF);
    }
    if (cut_table) bytes.resize(bytes.size() - 3);
    return bytes;
}

TEST(Psf1, ParsesGlyphsAndTheUnicodeTable) {
    const platform::PsfFont font = platform::parse_psf1(tiny_font(false));
    EXPECT_EQ(font.height, 8);
    EXPECT_EQ(font.glyph_count, 256);
    ASSERT_EQ(font.glyph_of.count(0x41), 1u);
    EXPECT_EQ(font.glyph_of.at(0x41), 0x41);
    EXPECT_EQ(font.glyph_of.at(0x391), 0x41);
    EXPECT_EQ(font.drawn_for.count(0x391), 1u);  // first on glyph 0x43's list
    EXPECT_EQ(font.drawn_for.at(0x391), 0x43);
    EXPECT_EQ(font.glyph_of.count(0x42), 0u);  // only inside a sequence
    EXPECT_EQ(font.glyph_of.count(0x301), 0u);
    EXPECT_EQ(font.glyph(0x41)[7], 0x41);
}

TEST(Psf1, RefusesWhatIsNotAFont) {
    const std::vector<std::vector<std::uint8_t>> bad{
        {},
        {0x36, 0x04},
        {0x1F, 0x8B, 0x08, 0x00},
        {0x36, 0x04, 0x00, 0x00},
        {0x36, 0x04, 0x00, 0x08, 1, 2, 3},  // glyphs cut short
        tiny_font(true),
    };
    for (const auto& bytes : bad) {
        EXPECT_TRUE(raises(platform::ErrorCode::DeviceIoError, [&] {
            platform::parse_psf1(bytes);
        })) << bytes.size();
    }
}

TEST(Psf1, ReadsPlainAndMissingFiles) {
    TempDir dir;
    const auto path = dir.path / "tiny.psf";
    {
        const auto bytes = tiny_font(false);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    const auto font = platform::read_psf1_file(path);
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->glyph_of.at(0x41), 0x41);
    EXPECT_FALSE(platform::read_psf1_file(dir.path / "absent.psf.gz").has_value());
}

}  // namespace
