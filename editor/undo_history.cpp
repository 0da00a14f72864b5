// The undo history keeps each step as the bytes it changed, so a long session stays small.
#include "editor/undo_history.hpp"

#include <cstddef>
#include <vector>

#include "platform/pc/screen.hpp"
#include "state/program_state.hpp"

namespace editor {

namespace {

using state::PaletteStep;

// Moves the last step of `from` to `to`, turning working_palette back (or forward) by it, and
// programs the colour registers of its entries as apply_entry would.
void take_step(std::vector<PaletteStep>& from, std::vector<PaletteStep>& to, bool backwards) {
    if (from.empty()) return;
    PaletteStep step = std::move(from.back());
    from.pop_back();
    auto& palette = state::palettes().working_palette;
    std::vector<int> entries;
    for (const state::PaletteStepByte& b : step) {
        palette[b.offset] = backwards ? b.before : b.after;
        const int entry = b.offset / 3;
        if (entries.empty() || entries.back() != entry) entries.push_back(entry);
    }
    for (const int i : entries) {
        const std::size_t at = 3 * static_cast<std::size_t>(i);
        platform::set_colour_register(i, palette[at], palette[at + 1], palette[at + 2]);
    }
    to.push_back(std::move(step));
}

}  // namespace

void record_palette_step(const platform::PaletteImage& before,
                         const platform::PaletteImage& after) {
    PaletteStep step;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] != after[i]) {
            step.push_back({static_cast<std::uint16_t>(i), before[i], after[i]});
        }
    }
    if (step.empty()) return;
    auto& history = state::undo();
    history.undo_steps.push_back(std::move(step));
    history.redo_steps.clear();
}

void undo_palette_change() {
    auto& history = state::undo();
    take_step(history.undo_steps, history.redo_steps, true);
}

void redo_palette_change() {
    auto& history = state::undo();
    take_step(history.redo_steps, history.undo_steps, false);
}

}  // namespace editor
