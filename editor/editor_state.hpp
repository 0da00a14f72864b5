// The editor's record: current entry, its levels, the grid cursor and the range mark. All fields
// are 16-bit signed, zero when the editor is entered.
#pragma once

#include <cstdint>

namespace editor {

enum MarkKind : std::int16_t { NoMark = 0, Spread = 1, Exchange = 2, Copy = 3 };

struct EditorState {
    std::int16_t current_index = 0;
    std::int16_t red = 0, green = 0, blue = 0;
    std::int16_t grid_column = 0, grid_row = 0;
    std::int16_t cursor_colour = 0;
    std::int16_t cursor_off = 0;
    std::int16_t mark_kind = NoMark;
    std::int16_t mark_index = 0;
    std::int16_t mark_red = 0, mark_green = 0, mark_blue = 0;
};

}  // namespace editor
