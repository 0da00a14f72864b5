// The grid of the editing screen: the 256 colours as 16 x 16 swatches in the top-left box, and
// the cursor's outline around the current one. The grid's geometry is written down here once;
// drawing only draws.
// State: draw_grid_cursor reads state::editor() (grid cursor and its colour).
#pragma once

namespace editor {

inline constexpr int kGridColumns = 16;

// Every swatch, entry 16 r + c at column c and row r.
void draw_grid();
// The cursor's outline around the swatch at the grid cursor, in the cursor's colour (0 erases it).
void draw_grid_cursor();
// The grid column (or row) under an x (or y) pixel coordinate, or -1 off the grid.
int grid_cell_at(int pixel);

// Where the cursor's outline around the swatch of `entry` lies: x1, y1, x2, y2.
struct GridBox {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
GridBox outline_of(int entry);

}  // namespace editor
