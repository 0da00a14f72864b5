// Copy, spread and exchange: a mark set with C, S or X, carried out with Enter.
#pragma once

#include "editor/editor_state.hpp"

namespace editor {

void set_mark(MarkKind kind);
void apply_range_operation();

}  // namespace editor
