// The undo history keeps each step as the bytes it changed, so a long session stays small.
#include "editor/undo_history.hpp"

#include <cstddef>

#include "platform/pc/screen.hpp"
#include "shell/program_state.hpp"

namespace editor {

void UndoHistory::record(const platform::PaletteImage& before,
                         const platform::PaletteImage& after) {
    Step step;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] != after[i]) {
            step.push_back({static_cast<std::uint16_t>(i), before[i], after[i]});
        }
    }
    if (step.empty()) return;
    undo_steps_.push_back(std::move(step));
    redo_steps_.clear();
}

std::vector<int> UndoHistory::take(std::vector<Step>& from, std::vector<Step>& to,
                                   platform::PaletteImage& palette, bool backwards) {
    std::vector<int> entries;
    if (from.empty()) return entries;
    Step step = std::move(from.back());
    from.pop_back();
    for (const ChangedByte& b : step) {
        palette[b.offset] = backwards ? b.before : b.after;
        const int entry = b.offset / 3;
        if (entries.empty() || entries.back() != entry) entries.push_back(entry);
    }
    to.push_back(std::move(step));
    return entries;
}

std::vector<int> UndoHistory::undo(platform::PaletteImage& palette) {
    return take(undo_steps_, redo_steps_, palette, true);
}

std::vector<int> UndoHistory::redo(platform::PaletteImage& palette) {
    return take(redo_steps_, undo_steps_, palette, false);
}

namespace {

// The colour registers follow the entries, as apply_entry would program them.
void show_entries(const std::vector<int>& entries) {
    const auto& palette = shell::state().working_palette;
    for (const int i : entries) {
        const std::size_t at = 3 * static_cast<std::size_t>(i);
        platform::set_colour_register(i, palette[at], palette[at + 1], palette[at + 2]);
    }
}

}  // namespace

void undo_palette_change() {
    auto& s = shell::state();
    show_entries(s.undo_history.undo(s.working_palette));
}

void redo_palette_change() {
    auto& s = shell::state();
    show_entries(s.undo_history.redo(s.working_palette));
}

}  // namespace editor
