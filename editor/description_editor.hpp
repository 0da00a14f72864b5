// The 40-column line editor for the current colour's description (Ins).
#pragma once

namespace editor {

void edit_colour_description();

}  // namespace editor
