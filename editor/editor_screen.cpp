// The frame, the info panel and the cleared areas of the editing screen.
#include "editor/editor_screen.hpp"

#include <string>

#include "editor/current_entry.hpp"
#include "editor/grid.hpp"
#include "editor/number_field.hpp"
#include "platform/pc/screen.hpp"
#include "state/program_state.hpp"

namespace editor {

namespace {

constexpr int kFrameColour = 15;
constexpr int kEraseColour = 0;

void write_level_line(int row, const char* label, int level) {
    platform::move_text_cursor(row, 2);
    // The label's three characters and the two-digit field keep the numbers aligned: 5 gives "r
    // 5" and 63 gives "r  63". A level above 99 comes out longer, with a percent sign before its
    // digits.
    platform::write_text(std::string(label) + number_field(level, 2), true);
}

}  // namespace

void draw_editor_frame() {
    platform::draw_box(0, 0, 319, 191, kFrameColour);
    platform::draw_box(0, 0, 116, 116, kFrameColour);
    platform::draw_box(116, 0, 319, 143, kFrameColour);
    platform::move_text_cursor(8, 20);
    platform::write_text("Press F1 for help");
    // The state is reset before the two calls below, which read it: the outline needs the grid
    // position and colour, the levels need the index.
    auto& e = state::editor();
    e.current_index = 0;
    e.grid_column = 0;
    e.grid_row = 0;
    e.cursor_colour = kFrameColour;
    draw_grid_cursor();
    load_current_levels();
}

void draw_info_panel() {
    const auto& e = state::editor();
    platform::move_text_cursor(16, 9);
    platform::write_text("c " + number_field(e.current_index, 3));
    write_level_line(16, "r  ", e.red);
    write_level_line(17, "g  ", e.green);
    write_level_line(18, "b  ", e.blue);
    // The neighbours wrap like a ring: entry 0 has 255 before it, and entry 255 has 0 after it.
    const int previous = e.current_index == 0 ? 255 : e.current_index - 1;
    const int next = e.current_index == 255 ? 0 : e.current_index + 1;
    platform::fill_box(59, 129, 74, 140, previous);
    platform::fill_box(75, 129, 91, 140, e.current_index);
    platform::fill_box(92, 129, 107, 140, next);
    // Drawn last, since its sides at x 74 and 92 cover one pixel column of each neighbour and set
    // the middle swatch apart.
    platform::draw_box(74, 128, 92, 141, kEraseColour);
}

void clear_side_area() {
    // One pixel inside the frame lines at x 116 and 319 and y 0 and 143, so the frame stays whole.
    platform::fill_box(117, 1, 318, 142, kEraseColour);
}

void clear_strip_area() {
    platform::fill_box(1, 144, 318, 190, kEraseColour);
}

void clear_description_line() {
    platform::fill_box(0, 192, 319, 199, kEraseColour);
}

}  // namespace editor
