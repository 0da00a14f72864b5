// The fixed layout of the editing screen: the frame, the info panel of the current entry, and the
// areas that are cleared (side panel, strip, description line).
// State: reads and writes state::editor().
#pragma once

namespace editor {

// The three boxes and the help hint, the cursor at entry 0 with its levels.
void draw_editor_frame();
void draw_info_panel();
void clear_side_area();
void clear_strip_area();
void clear_description_line();

}  // namespace editor
