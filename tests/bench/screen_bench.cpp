// Benchmarks of the screen: drawing the background strip into display memory, and turning a
// mode 13 frame and a text-mode frame into the pixels the window uploads. The window scales the
// uploaded frame to its size on the graphics card, so the conversion's cost does not depend on
// the window's size (960 x 720 by default).
#include <benchmark/benchmark.h>

#include <string>

#include "background/strip_view.hpp"
#include "platform/pc/frame.hpp"
#include "platform/pc/screen.hpp"
#include "state/program_state.hpp"
#include "tests/bench/bench_pc.hpp"

namespace bench {
namespace {

void BM_DrawBackgroundStrip(benchmark::State& state) {
    NoKeysHost host;
    BenchPc pc(host);
    platform::set_screen_mode(13);
    const Bytes pixels = sample_pixels(47);
    std::copy(pixels.begin(), pixels.end(), state::background().background_buffer.begin());
    for (auto _ : state) {
        background::strip_right();  // the F10 command: next offset, strip drawn
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawBackgroundStrip);

void BM_FrameMode13(benchmark::State& state) {
    platform::Vga vga;
    vga.set_screen_mode(13);
    const Bytes pixels = sample_pixels(54);
    std::copy_n(pixels.begin(), vga.memory().size(), vga.memory().begin());
    vga.touch();
    platform::Frame frame;
    for (auto _ : state) {
        platform::render_frame_into(vga, frame);
        benchmark::DoNotOptimize(frame.rgb.data());
    }
    state.SetLabel(std::to_string(frame.width) + "x" + std::to_string(frame.height));
}
BENCHMARK(BM_FrameMode13);

// A full text screen as the file selector shows it: every cell a character, colours varied.
void BM_FrameTextMode(benchmark::State& state) {
    platform::Vga vga;
    vga.set_screen_mode(0);
    for (int row = 1; row <= 25; ++row) {
        vga.move_text_cursor(row, 1);
        vga.set_text_colour(row % 16, row % 8);
        std::string line;
        for (int column = 0; column < 79; ++column) {
            line.push_back(static_cast<char>(33 + (row * 80 + column) % 200));
        }
        vga.write_text(line, false);
    }
    platform::Frame frame;
    for (auto _ : state) {
        platform::render_frame_into(vga, frame);
        benchmark::DoNotOptimize(frame.rgb.data());
    }
    state.SetLabel(std::to_string(frame.width) + "x" + std::to_string(frame.height));
}
BENCHMARK(BM_FrameTextMode);

}  // namespace
}  // namespace bench
