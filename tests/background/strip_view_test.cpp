// The strip view: the flat window onto the buffer, the scroll steps and their wraps.
#include "background/strip_view.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/dos/machine.hpp"
#include "platform/pc/screen.hpp"
#include "state/program_state.hpp"
#include "tests/background/pcx_fixtures.hpp"
#include "tests/support/test_pc.hpp"

namespace {

using testing_support::TestPc;

constexpr std::uint8_t kUntouched = 0x77;

// The editing screen's mode, every pixel kUntouched, a buffer whose bytes tell their place.
void prepare(TestPc&) {
    background_fixtures::fill_mode13_display(kUntouched);
    auto& buffer = state::background().background_buffer;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        buffer[i] = static_cast<std::uint8_t>((i * 7 + 3) % 251);
    }
}

std::uint8_t pixel(TestPc& pc, int x, int y) {
    return pc.machine().vga.memory()[static_cast<std::size_t>(320 * y + x)];
}

TEST(StripView, StepsRightAndWrapsTo0) {
    TestPc pc;
    prepare(pc);
    std::vector<std::int32_t> offsets;
    for (int i = 0; i < 7; ++i) {
        background::strip_right();
        offsets.push_back(state::background().strip_offset);
    }
    EXPECT_EQ(offsets, (std::vector<std::int32_t>{318, 636, 954, 1272, 1590, 0, 318}));
}

TEST(StripView, StepsLeftAndWrapsTo1681) {
    TestPc pc;
    prepare(pc);
    std::vector<std::int32_t> offsets;
    for (int i = 0; i < 8; ++i) {
        background::strip_left();
        offsets.push_back(state::background().strip_offset);
    }
    EXPECT_EQ(offsets, (std::vector<std::int32_t>{1681, 1363, 1045, 727, 409, 91, 1681, 1363}));
}

TEST(StripView, WindowReadsTheFlatRunOfBytes) {
    for (const std::int32_t offset : {0, 954, 1681}) {
        TestPc pc;
        prepare(pc);
        state::background().strip_offset = offset;
        background::draw_background_strip();
        const auto& buffer = state::background().background_buffer;
        for (int r = 0; r < 47; ++r) {
            for (int c = 0; c < 318; ++c) {
                ASSERT_EQ(pixel(pc, 1 + c, 144 + r),
                          buffer[static_cast<std::size_t>(1200 * r + offset + c)])
                    << "offset " << offset << " row " << r << " column " << c;
            }
        }
    }
}

TEST(StripView, ViewPastARowsEndShowsTheNextRow) {
    TestPc pc;
    prepare(pc);
    const auto& buffer = state::background().background_buffer;
    state::background().strip_offset = 954;
    background::draw_background_strip();
    EXPECT_EQ(pixel(pc, 1 + 245, 144), buffer[1199]);
    EXPECT_EQ(pixel(pc, 1 + 246, 144), buffer[1200]);  // column 0 of row 1

    state::background().strip_offset = 1681;
    background::draw_background_strip();
    EXPECT_EQ(pixel(pc, 1, 144 + 3), buffer[1200 * 4 + 481]);
    // The bottom row reads bytes 56,881..57,198, past the background inside the buffer.
    EXPECT_EQ(pixel(pc, 1, 190), buffer[56881]);
    EXPECT_EQ(pixel(pc, 318, 190), buffer[57198]);
}

TEST(StripView, NothingOutsideTheStripAreaIsTouched) {
    TestPc pc;
    prepare(pc);
    state::background().strip_offset = 1681;
    background::draw_background_strip();
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const bool inside = x >= 1 && x <= 318 && y >= 144 && y <= 190;
            if (!inside) {
                ASSERT_EQ(pixel(pc, x, y), kUntouched) << x << "," << y;
            }
        }
    }
}

}  // namespace
