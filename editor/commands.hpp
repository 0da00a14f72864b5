// The editor's small commands, as the key table of the command loop calls them.
// State: read and write state::editor() and the palettes; F3 and F4 write the background's paths,
// buffer and strip offset and the PCX reader's state.
#pragma once

namespace editor {

// Arrow keys: move the grid cursor one swatch, wrapping at the grid's edges.
void cursor_up();
void cursor_down();
void cursor_left();
void cursor_right();
// F2: hide or show the grid cursor.
void toggle_cursor();

// R G B: one level up (above 63 wraps to 0); r g b: one down (below 0 wraps to 63).
void increase_red();
void increase_green();
void increase_blue();
void decrease_red();
void decrease_green();
void decrease_blue();
// PgUp, PgDn: all three levels one step, only if none is at its limit.
void lighten_colour();
void darken_colour();

// F3: pick a background and show it in the strip from its start.
void load_background_command();
// F4: pick a PCX picture and show its top-left corner in the side area.
void preview_command();

// F5: blank the side and strip areas.
void clear_graphics();
// F7: back to the palette as read from the file.
void restore_palette();
// F6: print the palette; a failing printer is reported on the description line.
void print_palette_command();

}  // namespace editor
