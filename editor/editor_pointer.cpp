// Pointer positions of the editing screen: the grid's swatches (each with the gap before it) and
// the level lines r, g and b of the info panel (text rows 16..18, left of the neighbour swatches).
#include "editor/editor_pointer.hpp"

#include "editor/grid.hpp"
#include "state/program_state.hpp"

namespace editor {

namespace {

namespace key = platform::key;
using platform::KeyCode;
using platform::PointerEvent;

constexpr int kPanelLeft = 1;
constexpr int kPanelRight = 58;  // the neighbour swatches start at x 59
constexpr int kFirstLevelRow = 16;

std::vector<KeyCode> grid_click(const PointerEvent& event) {
    std::vector<KeyCode> keys;
    const int column = grid_cell_at(event.x);
    const int row = grid_cell_at(event.y);
    if (column < 0 || row < 0) return keys;
    const auto& e = state::editor();
    platform::append_steps(keys, e.grid_column, column, key::Left, key::Right);
    platform::append_steps(keys, e.grid_row, row, key::Up, key::Down);
    return keys;
}

std::vector<KeyCode> panel_wheel(const PointerEvent& event) {
    std::vector<KeyCode> keys;
    if (event.x < kPanelLeft || event.x > kPanelRight) return keys;
    const int level = platform::text_cell_at(event).row - kFirstLevelRow;
    if (level < 0 || level > 2) return keys;
    static constexpr KeyCode kRaise[] = {'R', 'G', 'B'};
    static constexpr KeyCode kLower[] = {'r', 'g', 'b'};
    const KeyCode k = event.wheel_steps > 0 ? kRaise[level] : kLower[level];
    const int count = event.wheel_steps > 0 ? event.wheel_steps : -event.wheel_steps;
    keys.assign(static_cast<std::size_t>(count), k);
    return keys;
}

}  // namespace

std::vector<KeyCode> editor_pointer_keys(const PointerEvent& event) {
    if (event.kind == PointerEvent::Kind::Wheel) return panel_wheel(event);
    return grid_click(event);
}

}  // namespace editor
