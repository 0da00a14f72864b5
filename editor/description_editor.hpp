// The 40-column line editor for the current colour's description (Ins).
// State: reads state::editor().current_index; writes that entry of the colour descriptions.
#pragma once

namespace editor {

void edit_colour_description();

}  // namespace editor
