// The mouse in the editor, as the keys it stands for: a click on a grid swatch moves the cursor
// there with the arrows, the wheel over a level of the info panel presses R G B or r g b.
// State: reads state::editor() (the grid cursor).
#pragma once

#include <vector>

#include "platform/pc/pointer.hpp"

namespace editor {

std::vector<platform::KeyCode> editor_pointer_keys(const platform::PointerEvent& event);

}  // namespace editor
