// Grid cursor moves (arrow keys) and the cursor on/off switch (F2).
#include <cstdint>

#include "editor/commands.hpp"
#include "editor/current_entry.hpp"
#include "editor/grid.hpp"
#include "state/program_state.hpp"

namespace editor {

namespace {

constexpr std::int16_t kShown = 15;
constexpr std::int16_t kHidden = 0;

std::int16_t wrapped(int coordinate) {
    if (coordinate < 0) return 15;
    if (coordinate > 15) return 0;
    return static_cast<std::int16_t>(coordinate);
}

// Erases the outline at the old place and draws it at the new one, whatever F2 said; the new
// entry's levels become the current ones.
void move_cursor(int column_step, int row_step) {
    auto& e = state::editor();
    e.cursor_colour = kHidden;
    draw_grid_cursor();
    e.grid_column = wrapped(e.grid_column + column_step);
    e.grid_row = wrapped(e.grid_row + row_step);
    e.current_index = static_cast<std::int16_t>(16 * e.grid_row + e.grid_column);
    e.cursor_colour = kShown;
    draw_grid_cursor();
    load_current_levels();
}

}  // namespace

void cursor_up() {
    move_cursor(0, -1);
}
void cursor_down() {
    move_cursor(0, 1);
}
void cursor_left() {
    move_cursor(-1, 0);
}
void cursor_right() {
    move_cursor(1, 0);
}

void toggle_cursor() {
    auto& e = state::editor();
    if (e.cursor_off == 1) {
        e.cursor_colour = kShown;
        e.cursor_off = 0;
    } else {
        e.cursor_off = 1;
        e.cursor_colour = kHidden;
    }
    draw_grid_cursor();
}

}  // namespace editor
