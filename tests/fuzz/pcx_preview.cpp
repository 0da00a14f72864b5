// Fuzz target: the PCX reader as the editor's preview uses it: any picture drawn into the side
// area of the 256-colour screen. Only the side area may change.
#include "background/pcx_preview.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/pc/screen.hpp"
#include "state/program_state.hpp"
#include "tests/fuzz/support/fuzz_pc.hpp"

namespace {

constexpr std::uint8_t kBackdrop = 0x5A;
// The preview decodes at most 142 rows. Pictures are fuzzed while rows x line bytes stay within
// 142 x 203: both of the preview's own limits (142 rows, 202 shown columns) can still be passed,
// at a fraction of the decoding a 1200-byte line costs.
constexpr long kMostDecodedBytes = 142L * 203L;

bool small_enough(std::span<const std::uint8_t> picture) {
    if (picture.size() < 68) return true;
    const auto word = [&](std::size_t at) {
        return static_cast<std::int16_t>(picture[at] | (picture[at + 1] << 8));
    };
    const long rows = std::min<long>(static_cast<std::int16_t>(word(10) - word(6) + 1), 142);
    const long line = static_cast<std::int16_t>(picture[65] * word(66));
    return rows <= 0 || line <= 0 || rows * line <= kMostDecodedBytes;
}

bool in_side_area(std::size_t offset) {
    const std::size_t x = offset % 320;
    const std::size_t y = offset / 320;
    return x >= 117 && x <= 318 && y >= 1 && y <= 142;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!small_enough(std::span(data, size))) return 0;
    fuzzing::FuzzPc& pc = fuzzing::FuzzPc::get();
    pc.begin_input();
    pc.write_file("PIC.PCX", std::span(data, size));
    state::background().preview_path = "C:\\PIC.PCX";
    fuzzing::run_program([] {
        platform::set_screen_mode(13);
        auto display = platform::display_memory();
        std::fill(display.begin(), display.end(), kBackdrop);
        background::preview_pcx();
        const auto after = platform::display_memory();
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (after[i] != kBackdrop && !in_side_area(i)) std::abort();
        }
    });
    return 0;
}
