// Copy, spread and exchange between a marked entry and the current one.
#include "editor/range_ops.hpp"

#include <cstdint>
#include <utility>

#include "editor/current_entry.hpp"
#include "editor/spread_arithmetic.hpp"
#include "state/program_state.hpp"

namespace editor {

namespace {

// Carries out a copy, spread or exchange between a marked palette entry and the current one.
// set_mark keeps the kind, index and levels in the editor state; a later apply_range_operation
// combines them with the entry current by then and clears the mark. Writes go through put_entry,
// which makes its target the current entry, so the index is put back at the end.
struct Levels {
    std::int16_t red = 0, green = 0, blue = 0;
};

Levels current_levels(const state::EditorState& e) {
    return {e.red, e.green, e.blue};
}

// Writes `levels` into entry `index` and its colour register.
void put_entry(std::int16_t index, const Levels& levels) {
    auto& e = state::editor();
    e.current_index = index;
    e.red = levels.red;
    e.green = levels.green;
    e.blue = levels.blue;
    apply_entry();
}

void spread(std::int16_t end_index, Levels end_levels) {
    auto& e = state::editor();
    Levels mark_levels{e.mark_red, e.mark_green, e.mark_blue};
    // Index and levels swap together, so the ramp runs upward by index whichever end was marked,
    // and n is never negative.
    if (e.mark_index > end_index) {
        std::swap(e.mark_index, end_index);
        std::swap(mark_levels, end_levels);
    }
    const int n = end_index - e.mark_index;
    // Both ends keep their levels; equal or neighbouring ends have nothing between them to fill.
    if (n > 1) {
        for (int i = e.mark_index + 1; i <= end_index - 1; ++i) {
            const int k = i - e.mark_index;
            // Each step is worked out from the two ends, so rounding does not build up: from level
            // 0 at entry 10 to 63 at entry 14, n is 4 and entries 11 to 13 get 15, 31 and 47.
            const Levels ramp{
                static_cast<std::int16_t>(spread_level(mark_levels.red, end_levels.red, k, n)),
                static_cast<std::int16_t>(spread_level(mark_levels.green, end_levels.green, k, n)),
                static_cast<std::int16_t>(spread_level(mark_levels.blue, end_levels.blue, k, n))};
            put_entry(static_cast<std::int16_t>(i), ramp);
        }
    }
}

}  // namespace

void set_mark(MarkKind kind) {
    auto& e = state::editor();
    e.mark_kind = kind;
    e.mark_index = e.current_index;
    e.mark_red = e.red;
    e.mark_green = e.green;
    e.mark_blue = e.blue;
}

void apply_range_operation() {
    auto& e = state::editor();
    // Taken before any write, because put_entry moves current_index and the second half of an
    // exchange still needs the original one.
    const std::int16_t end_index = e.current_index;
    const std::int16_t kept_index = e.current_index;
    const Levels end_levels = current_levels(e);
    const Levels kept_levels = current_levels(e);
    const Levels mark_levels{e.mark_red, e.mark_green, e.mark_blue};

    switch (e.mark_kind) {
        case Spread:
            spread(end_index, end_levels);
            e.mark_kind = NoMark;
            break;
        case Exchange:
            put_entry(e.mark_index, end_levels);
            put_entry(end_index, mark_levels);
            e.mark_kind = NoMark;
            break;
        case Copy:
            put_entry(end_index, mark_levels);
            e.mark_kind = NoMark;
            break;
        default:
            break;
    }

    e.current_index = kept_index;
    e.red = kept_levels.red;
    e.green = kept_levels.green;
    e.blue = kept_levels.blue;
}

}  // namespace editor
