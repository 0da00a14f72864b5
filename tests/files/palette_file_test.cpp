// The palette-in-a-file rule: the last 768 bytes are read and written, the rest never touched,
// and a missing or short file is an error that creates nothing.
#include "files/palette_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/dos/dos.hpp"
#include "platform/pc/run_time_error.hpp"
#include "state/program_state.hpp"
#include "tests/support/test_pc.hpp"

namespace {

using platform::ErrorCode;
using platform::RunTimeError;
using testing_support::TestPc;

// Gives bytes that step by 7 from 3 and wrap at 256, so neighbours differ and a read that starts
// one byte off is noticed.
std::vector<std::uint8_t> counting_bytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return bytes;
}

// Runs the action and hands back the code of its run-time error. If none is thrown, ADD_FAILURE
// marks the test as failed but does not stop it; the return value after it only completes the
// function.
ErrorCode error_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const RunTimeError& e) {
        return e.code();
    }
    ADD_FAILURE() << "no run-time error";
    return ErrorCode::IllegalFunctionCall;
}

class PaletteFileSizes : public ::testing::TestWithParam<std::size_t> {};

TEST_P(PaletteFileSizes, ReadsAndWritesTheLast768BytesOnly) {
    const std::size_t size = GetParam();
    TestPc pc;
    const auto original = counting_bytes(size);
    pc.write_file("GAME.PRC", original);

    files::read_palette_file("GAME.PRC");
    // This is a reference to the shared working palette, so the values set below are what
    // write_palette_file saves.
    auto& palette = state::palettes().working_palette;
    EXPECT_TRUE(std::equal(palette.begin(), palette.end(), original.end() - 768));

    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i % 64);
    files::write_palette_file("GAME.PRC");
    const auto saved = pc.read_file("GAME.PRC");
    // Equal size shows that the palette replaced the old bytes and was not appended. It is an
    // ASSERT because the iterator arithmetic below needs at least 768 bytes.
    ASSERT_EQ(saved.size(), size);
    EXPECT_TRUE(
        std::equal(saved.begin(), saved.end() - 768, original.begin()));  // bytes in front kept
    EXPECT_TRUE(std::equal(palette.begin(), palette.end(), saved.end() - 768));
}

// 768 leaves nothing in front of the palette, 1000 leaves 232 bytes and 64775 leaves 64007.
INSTANTIATE_TEST_SUITE_P(Sizes, PaletteFileSizes, ::testing::Values(768u, 1000u, 64775u));

TEST(PaletteFile, MissingFileIsNotFoundAndStaysMissing) {
    TestPc pc;
    EXPECT_EQ(error_of([] { files::read_palette_file("NOPE.PRC"); }), ErrorCode::FileNotFound);
    EXPECT_EQ(error_of([] { files::write_palette_file("NOPE.PRC"); }), ErrorCode::FileNotFound);
    EXPECT_FALSE(pc.exists("NOPE.PRC"));
    EXPECT_FALSE(pc.exists("nope.prc"));
}

// 767 is the largest size that must be refused; 768 is accepted in the size tests above. Reading
// and writing must both fail, and the final comparison shows that the failed write left the
// contents alone.
TEST(PaletteFile, ShorterThanAPaletteIsABadRecordNumber) {
    TestPc pc;
    for (std::size_t size : {0u, 1u, 767u}) {
        pc.write_file("SHORT.PRC", counting_bytes(size));
        EXPECT_EQ(error_of([] { files::read_palette_file("SHORT.PRC"); }),
                  ErrorCode::BadRecordNumber)
            << size;
        // Closing here lets the write attempt start with no file open from the failed read.
        platform::close_all_files();
        EXPECT_EQ(error_of([] { files::write_palette_file("SHORT.PRC"); }),
                  ErrorCode::BadRecordNumber)
            << size;
        platform::close_all_files();
        EXPECT_EQ(pc.read_file("SHORT.PRC"), counting_bytes(size));
    }
}

}  // namespace
