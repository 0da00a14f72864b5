// Benchmarks of the screen: drawing the background strip into display memory, turning a mode 13
// frame and a text-mode frame into RGB pixels, and the sharp scaling of those to the 4:3 picture
// the window uploads, at the default window (1280 x 960) and in full screen on a 1920 x 1080
// display (1440 x 1080).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "background/strip_view.hpp"
#include "platform/host/sharp_scale.hpp"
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

// The editor's frame (mode 13) sharply scaled to a picture of `range(0)` x `range(1)`.
void BM_SharpScaleMode13(benchmark::State& state) {
    platform::Vga vga;
    vga.set_screen_mode(13);
    const Bytes pixels = sample_pixels(54);
    std::copy_n(pixels.begin(), vga.memory().size(), vga.memory().begin());
    const platform::Frame frame = platform::render_frame(vga);
    const auto w = static_cast<int>(state.range(0));
    const auto h = static_cast<int>(state.range(1));
    const int factor = std::max(1, std::min(w / frame.width, h / frame.height));
    platform::Frame picture;
    for (auto _ : state) {
        platform::sharp_scale(frame, factor, factor, w, h, picture);
        benchmark::DoNotOptimize(picture.rgb.data());
    }
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h));
}
BENCHMARK(BM_SharpScaleMode13)
    ->Args({1280, 960})
    ->Args({1440, 1080})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench
