// The palette editor's screen and the routines that push levels into the colour registers.
// State: reads state::shell().palette_path; reads and writes state::editor() and the palettes of
// state::palettes().
#pragma once

namespace editor {

// The whole run of the editor: screen, command loop, save question.
void enter_palette_editor();
void draw_editor_frame();
void apply_entry();
void apply_palette();
void draw_info_panel();
void draw_grid_cursor();
void clear_side_area();
void clear_strip_area();
void clear_description_line();

}  // namespace editor
