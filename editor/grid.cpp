// The grid's swatches and cursor, 7 pixels apart: a swatch of 6 x 6 pixels, the cursor's outline
// one pixel around it, one pixel of gap before the next.
#include "editor/grid.hpp"

#include "platform/pc/screen.hpp"
#include "state/program_state.hpp"

namespace editor {

namespace {

constexpr int kPitch = 7;        // from one swatch to the next, across and down
constexpr int kFirstPixel = 2;   // the outline of column and row 0 starts here
constexpr int kOutline = 7;      // the outline's far side, from its near side
constexpr int kSwatchInset = 1;  // the swatch inside the outline
constexpr int kSwatchSize = 6;
constexpr int kLastPixel = kFirstPixel + (kGridColumns - 1) * kPitch + kOutline;

int cell_start(int cell) {
    return kFirstPixel + kPitch * cell;
}

}  // namespace

void draw_grid() {
    for (int column = 0; column < kGridColumns; ++column) {
        for (int row = 0; row < kGridColumns; ++row) {
            const int x = cell_start(column) + kSwatchInset;
            const int y = cell_start(row) + kSwatchInset;
            platform::fill_box(x, y, x + kSwatchSize - 1, y + kSwatchSize - 1,
                               kGridColumns * row + column);
        }
    }
}

void draw_grid_cursor() {
    const auto& e = state::editor();
    const int x = cell_start(e.grid_column);
    const int y = cell_start(e.grid_row);
    platform::draw_box(x, y, x + kOutline, y + kOutline, e.cursor_colour);
}

GridBox outline_of(int entry) {
    const int x = cell_start(entry % kGridColumns);
    const int y = cell_start(entry / kGridColumns);
    return {x, y, x + kOutline, y + kOutline};
}

int grid_cell_at(int pixel) {
    if (pixel < kFirstPixel || pixel > kLastPixel) return -1;
    const int cell = (pixel - kFirstPixel) / kPitch;
    return cell > kGridColumns - 1 ? kGridColumns - 1 : cell;
}

}  // namespace editor
