// The mouse in the editor, as the keys it stands for: a click on a grid swatch moves the cursor
// there with the arrows, and so does a click on a pixel of the background strip or the side panel
// (the F4 picture) to that pixel's entry: a colour picker; the wheel over a level of the info panel
// presses R G B or r g b.
// State: reads state::editor() (the grid cursor); reads display memory.
#pragma once

#include <vector>

#include "platform/pc/pointer.hpp"

namespace editor {

std::vector<platform::KeyCode> editor_pointer_keys(const platform::PointerEvent& event);

}  // namespace editor
