// Copy, spread and exchange: a mark set with C, S or X, carried out with Enter.
// State: reads and writes state::editor() and the working palette.
#pragma once

#include "state/editor_state.hpp"

namespace editor {

using state::MarkKind;
using enum state::MarkKind;

void set_mark(MarkKind kind);
void apply_range_operation();

}  // namespace editor
