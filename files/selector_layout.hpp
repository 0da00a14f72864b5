// Where the file selector puts things and how its highlight moves: entry positions, the title's
// column and the arrow-key moves with their wraps.
#pragma once

#include <cstddef>

#include "platform/pc/types.hpp"

namespace files {

struct TextPosition {
    int row = 1;
    int column = 1;
};

// Twenty entries per column: rows 2..21, columns 3, 22, 41 and 60.
TextPosition entry_position(int index);

// Column of a title of `length` characters centred on the top line: (80 - length) / 2 rounded
// to the nearest whole number, halves to the even one. Never below 1.
int title_column(std::size_t length);

// The highlighted entry after `key`, with `entry_count` entries shown, wraps included.
int move_selection(int selected_index, int entry_count, platform::KeyCode key);

}  // namespace files
