// Memory images: loading into display memory, the checks that end in "Bad file mode", data that
// lands outside the display, and the display image the editor saves.
#include "files/memory_image.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/pc/run_time_error.hpp"
#include "platform/pc/screen.hpp"
#include "tests/support/test_pc.hpp"

namespace {

using platform::ErrorCode;
using platform::RunTimeError;
using testing_support::TestPc;

// Builds a file of a seven-byte header and a data pattern. Segment, offset and length are stored
// low byte first, so 0xA000 becomes 00 A0. The length in the header and the number of data bytes
// are separate arguments, so a test can promise more data than it supplies. The pattern runs from
// 1 to 251 and repeats; it has no 0, so loaded bytes stand out from a cleared display.
std::vector<std::uint8_t> image(std::uint8_t mark, unsigned segment, unsigned offset,
                                unsigned length, std::size_t data_bytes) {
    std::vector<std::uint8_t> bytes{mark,
                                    static_cast<std::uint8_t>(segment & 0xFF),
                                    static_cast<std::uint8_t>(segment >> 8),
                                    static_cast<std::uint8_t>(offset & 0xFF),
                                    static_cast<std::uint8_t>(offset >> 8),
                                    static_cast<std::uint8_t>(length & 0xFF),
                                    static_cast<std::uint8_t>(length >> 8)};
    for (std::size_t i = 0; i < data_bytes; ++i)
        bytes.push_back(static_cast<std::uint8_t>(1 + i % 251));
    return bytes;
}

// IllegalFunctionCall stands for a load that threw nothing. The tests here expect other codes, so
// a load that wrongly succeeds fails the comparison.
ErrorCode load_error(const std::string& path) {
    try {
        files::load_memory_image(path);
    } catch (const RunTimeError& e) {
        return e.code();
    }
    return ErrorCode::IllegalFunctionCall;
}

// Offset 320 with 640 bytes fills 320 to 959. The bytes on either side, 319 and 960, must stay 0,
// which pins both ends of the copy.
TEST(MemoryImage, LoadsThePictureAtItsOffsetAndIgnoresWhatFollows) {
    TestPc pc;
    platform::set_screen_mode(13);
    auto bytes = image(0xFD, 0xA000, 320, 640, 640);
    bytes.insert(bytes.end(), 768, 0xEE);  // a palette behind the data is not picture
    pc.write_file("PIC.QZ", bytes);
    files::load_memory_image("PIC.QZ");
    const auto display = platform::display_memory();
    EXPECT_EQ(display[319], 0);
    EXPECT_EQ(display[320], 1);
    EXPECT_EQ(display[959], bytes[7 + 639]);
    EXPECT_EQ(display[960], 0);
}

// Each file breaks one check: MARK.QZ has complete data but another first byte, SHORT.QZ lacks one
// byte of the 64000 its header gives, and HEAD.QZ ends inside the header. The missing file has its
// own code, and trying to load it must not create it.
TEST(MemoryImage, BadMarkOrMissingDataIsBadFileMode) {
    TestPc pc;
    platform::set_screen_mode(13);
    pc.write_file("MARK.QZ", image(0xFE, 0xA000, 0, 10, 10));
    pc.write_file("SHORT.QZ", image(0xFD, 0xA000, 0, 64000, 63999));
    pc.write_file("HEAD.QZ", {0xFD, 0x00, 0xA0});
    EXPECT_EQ(load_error("MARK.QZ"), ErrorCode::BadFileMode);
    EXPECT_EQ(load_error("SHORT.QZ"), ErrorCode::BadFileMode);
    EXPECT_EQ(load_error("HEAD.QZ"), ErrorCode::BadFileMode);
    EXPECT_EQ(load_error("NONE.QZ"), ErrorCode::FileNotFound);
    EXPECT_FALSE(pc.exists("NONE.QZ"));
}

TEST(MemoryImage, OnlyBytesThatLandInTheDisplayAreWritten) {
    TestPc pc;
    platform::set_screen_mode(13);
    // Offset 63,990 with 100 bytes: ten land on the screen, the rest are dropped.
    pc.write_file("EDGE.QZ", image(0xFD, 0xA000, 63990, 100, 100));
    files::load_memory_image("EDGE.QZ");
    EXPECT_EQ(platform::display_memory()[63990], 1);
    EXPECT_EQ(platform::display_memory()[63999], 10);
    // Segment 0xA800 is the middle of the display; 0xB800 lies behind it.
    pc.write_file("MID.QZ", image(0xFD, 0xA800, 0, 4, 4));
    pc.write_file("TEXT.QZ", image(0xFD, 0xB800, 0, 4000, 4000));
    // A copy is needed because display_memory gives access to the live bytes, which would
    // otherwise be compared with themselves.
    const std::vector<std::uint8_t> before(platform::display_memory().begin(),
                                           platform::display_memory().end());
    files::load_memory_image("TEXT.QZ");
    EXPECT_TRUE(std::equal(before.begin(), before.end(), platform::display_memory().begin()));
    files::load_memory_image("MID.QZ");
    // Segments are 16 bytes apart, so 0xA800 starts (0xA800 - 0xA000) * 16 = 32768 bytes into the
    // display. For 0xB800 the same sum gives 98304, past the last byte at 63999.
    EXPECT_EQ(platform::display_memory()[32768], 1);
    EXPECT_EQ(platform::display_memory()[32771], 4);
}

TEST(MemoryImage, SavedDisplayLoadsBackTheSame) {
    TestPc pc;
    platform::set_screen_mode(13);
    auto display = platform::display_memory();
    for (std::size_t i = 0; i < display.size(); ++i) display[i] = static_cast<std::uint8_t>(i * 13);
    platform::touch_display();
    files::save_display_image("SCREEN.VID");
    const auto saved = pc.read_file("SCREEN.VID");
    ASSERT_EQ(saved.size(), 64007u);
    // The header holds mark 0xFD, segment 0xA000, offset 0 and length 0xFA00, which is 64000; with
    // the seven header bytes that makes the 64007 checked above.
    EXPECT_EQ(std::vector<std::uint8_t>(saved.begin(), saved.begin() + 7),
              (std::vector<std::uint8_t>{0xFD, 0x00, 0xA0, 0x00, 0x00, 0x00, 0xFA}));
    // The expected bytes are copied out before the display is cleared, since display refers to the
    // same memory. Without the clearing, a load that did nothing would pass.
    const std::vector<std::uint8_t> expected(display.begin(), display.end());
    std::fill(display.begin(), display.end(), 0);
    files::load_memory_image("SCREEN.VID");
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), platform::display_memory().begin()));
}

}  // namespace
