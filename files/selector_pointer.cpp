// Pointer positions of the file selector's entries, turned into the highlight's keys.
#include "files/selector_pointer.hpp"

#include "files/dropped_file.hpp"
#include "files/selector_layout.hpp"
#include "state/program_state.hpp"

namespace files {

namespace {
constexpr int kEntriesPerColumn = 20;
constexpr int kColumnWidth = 19;
constexpr int kFirstRow = 2;
}  // namespace

int entry_at(int row, int column, int entry_count) {
    const int first_column = entry_position(0).column;
    if (row < kFirstRow || row >= kFirstRow + kEntriesPerColumn || column < first_column) return -1;
    const int list_column = (column - first_column) / kColumnWidth;
    const int index = list_column * kEntriesPerColumn + (row - kFirstRow);
    return list_column < 4 && index < entry_count ? index : -1;
}

std::vector<platform::KeyCode> selector_pointer_keys(const platform::PointerEvent& event) {
    std::vector<platform::KeyCode> keys;
    if (event.kind == platform::PointerEvent::Kind::Drop) return drop_keys(event);
    if (event.kind == platform::PointerEvent::Kind::Wheel) return keys;
    const auto& s = state::selector();
    const platform::TextCell cell = platform::text_cell_at(event);
    const int index = entry_at(cell.row, cell.column, s.entry_count);
    if (index < 0) return keys;
    platform::append_steps(keys, s.selected_index, index, platform::key::Up, platform::key::Down);
    if (event.kind == platform::PointerEvent::Kind::DoubleClick)
        keys.push_back(platform::key::Enter);
    return keys;
}

}  // namespace files
