// Benchmark of one editor command cycle: a key goes in, the command runs, the info panel and the
// description line are redrawn and the editor waits again. Each wait of the editor is one
// iteration; with the frame, the wait also turns the changed display into the window's pixels,
// as the window host does before it shows them.
#include <benchmark/benchmark.h>

#include "editor/palette_editor.hpp"
#include "platform/pc/frame.hpp"
#include "platform/pc/keyboard_buffer.hpp"
#include "platform/pc/types.hpp"
#include "platform/pc/vga.hpp"
#include "state/program_state.hpp"
#include "tests/bench/bench_pc.hpp"

namespace bench {
namespace {

// Presses the same key at every wait until the benchmark has its iterations.
class RepeatKeyHost : public platform::Host {
  public:
    RepeatKeyHost(benchmark::State& state, platform::KeyCode key, bool render)
        : state_(state), key_(key), render_(render) {}

    void wait(platform::Vga& vga, platform::Keyboard& keyboard,
              std::optional<std::uint64_t>) override {
        if (render_ && vga.generation() != shown_generation_) {
            platform::render_frame_into(vga, frame_);
            shown_generation_ = vga.generation();
            ++frames_;
        }
        if (!state_.KeepRunning()) throw platform::KeysRanOut{};
        keyboard.press(key_);
    }
    void pump(platform::Vga&, platform::Keyboard&) override {}
    std::uint64_t ticks() override { return 0; }
    std::int64_t frames() const { return frames_; }

  private:
    benchmark::State& state_;
    platform::KeyCode key_;
    bool render_;
    platform::Frame frame_;
    std::uint64_t shown_generation_ = ~std::uint64_t{0};
    std::int64_t frames_ = 0;
};

void run_editor(benchmark::State& state, platform::KeyCode key, bool render) {
    RepeatKeyHost host(state, key, render);
    BenchPc pc(host);
    pc.write_file("hills.prc", palette_file(sample_palette()));
    pc.write_file("hills.cdt", description_file());
    for (std::size_t i = 0; i < state::palettes().colour_descriptions.size(); ++i) {
        state::palettes().colour_descriptions[i] = "colour " + std::to_string(i);
    }
    state::shell().palette_path = "C:\\HILLS.PRC";
    state::palettes().description_path = "C:\\HILLS.CDT";
    state::selector().current_dir_path = "C:\\";
    try {
        editor::enter_palette_editor();
        state.SkipWithError("the editor ended before the benchmark did");
    } catch (const platform::KeysRanOut&) {
    }
    if (render && host.frames() < state.iterations()) {
        state.SkipWithError("a key left the display unchanged");
    }
}

void BM_EditorCycle(benchmark::State& state) {
    run_editor(state, 'R', false);
}
BENCHMARK(BM_EditorCycle);

void BM_EditorCycleWithFrame(benchmark::State& state) {
    run_editor(state, 'R', true);
}
BENCHMARK(BM_EditorCycleWithFrame);

void BM_EditorCursorWithFrame(benchmark::State& state) {
    run_editor(state, platform::key::Right, true);
}
BENCHMARK(BM_EditorCursorWithFrame);

}  // namespace
}  // namespace bench

BENCHMARK_MAIN();
