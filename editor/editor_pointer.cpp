// Pointer positions of the editing screen: the grid's swatches (each with the gap before it), the
// pictures of the strip area and the side area, and the level lines r, g and b of the info panel
// (text rows 16..18, left of the neighbour swatches).
#include "editor/editor_pointer.hpp"

#include "editor/grid.hpp"
#include "files/dropped_file.hpp"
#include "platform/pc/screen.hpp"
#include "state/program_state.hpp"

namespace editor {

namespace {

namespace key = platform::key;
using platform::KeyCode;
using platform::PointerEvent;

constexpr int kPanelLeft = 1;
constexpr int kPanelRight = 58;  // the neighbour swatches start at x 59
constexpr int kFirstLevelRow = 16;

// The pictures a click picks a colour from, the strip area and the side area: their pixels are
// colour indices of the palette being edited.
struct Area {
    int x1, y1, x2, y2;
    bool holds(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};
constexpr Area kStripArea{1, 144, 318, 190};
constexpr Area kSideArea{117, 1, 318, 142};
constexpr int kScreenWidth = 320;

// The arrow keys that take the cursor from where it is to grid column `column`, row `row`.
std::vector<KeyCode> steps_to(int column, int row) {
    std::vector<KeyCode> keys;
    const auto& e = state::editor();
    platform::append_steps(keys, e.grid_column, column, key::Left, key::Right);
    platform::append_steps(keys, e.grid_row, row, key::Up, key::Down);
    return keys;
}

std::vector<KeyCode> click(const PointerEvent& event) {
    const int column = grid_cell_at(event.x);
    const int row = grid_cell_at(event.y);
    if (column >= 0 && row >= 0) return steps_to(column, row);
    if (kStripArea.holds(event.x, event.y) || kSideArea.holds(event.x, event.y)) {
        const int entry =
            platform::display_memory()[static_cast<std::size_t>(kScreenWidth * event.y + event.x)];
        return steps_to(entry % kGridColumns, entry / kGridColumns);
    }
    return {};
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
    if (event.kind == PointerEvent::Kind::Drop) return files::drop_keys(event);
    return click(event);
}

}  // namespace editor
