// The mouse in the file selector, as the keys it stands for: a click on an entry moves the
// highlight there with Up or Down, a double click does the same and presses Enter; a dropped
// file is the drop key (the selector then lists the file's folder with the file highlighted).
// State: reads state::selector() (the entries and the highlight).
#pragma once

#include <vector>

#include "platform/pc/pointer.hpp"

namespace files {

// The entry (0..entry_count - 1) whose place holds the text cell, or -1: each entry owns the 19
// columns from its own to the next entry column.
int entry_at(int row, int column, int entry_count);

std::vector<platform::KeyCode> selector_pointer_keys(const platform::PointerEvent& event);

}  // namespace files
