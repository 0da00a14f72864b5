// Draws the program's icon, a grid of palette colours with the editor's white cell cursor on one
// of them, and writes it as an indexed PNG of SIZE x SIZE pixels. Usage: make_icon SIZE OUTPUT
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "interchange/png_image.hpp"
#include "platform/dos/host_files.hpp"

namespace {

constexpr int kCells = 14;               // colour cells per side
constexpr int kFrame = kCells * kCells;  // palette index of the frame
constexpr int kCursor = kFrame + 1;      // palette index of the cursor

// Column c walks round the colour wheel, row r from light to dark.
interchange::Rgb8 cell_colour(int row, int column) {
    const double hue = 6.0 * column / kCells;
    const double value = 1.0 - 0.6 * row / (kCells - 1);
    const double saturation = row == 0 ? 0.35 : 0.9;
    const double f = hue - std::floor(hue);
    const double p = value * (1 - saturation);
    const double q = value * (1 - saturation * f);
    const double t = value * (1 - saturation * (1 - f));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue) % 6) {
        case 0:
            r = value, g = t, b = p;
            break;
        case 1:
            r = q, g = value, b = p;
            break;
        case 2:
            r = p, g = value, b = t;
            break;
        case 3:
            r = p, g = q, b = value;
            break;
        case 4:
            r = t, g = p, b = value;
            break;
        default:
            r = value, g = p, b = q;
            break;
    }
    const auto level = [](double v) {
        return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255), 0L, 255L));
    };
    return {level(r), level(g), level(b)};
}

interchange::IndexedImage draw_icon(int size) {
    const int cell = size / (kCells + 2);
    const int margin = (size - cell * kCells) / 2;
    interchange::IndexedImage icon;
    icon.width = size;
    icon.height = size;
    for (int row = 0; row < kCells; ++row) {
        for (int column = 0; column < kCells; ++column)
            icon.palette.push_back(cell_colour(row, column));
    }
    icon.palette.push_back({24, 24, 32});     // kFrame
    icon.palette.push_back({255, 255, 255});  // kCursor
    icon.pixels.assign(static_cast<std::size_t>(size) * size, static_cast<std::uint8_t>(kFrame));

    const int cursor_row = 3, cursor_column = 9;
    const int line = std::max(1, cell / 5);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int gx = x - margin, gy = y - margin;
            if (gx < 0 || gy < 0 || gx >= cell * kCells || gy >= cell * kCells) continue;
            const int row = gy / cell, column = gx / cell;
            int index = row * kCells + column;
            // The cursor: a white outline just around its cell.
            const int cx = gx - cursor_column * cell, cy = gy - cursor_row * cell;
            const bool in_cursor =
                cx >= -line && cy >= -line && cx < cell + line && cy < cell + line;
            const bool inside = cx >= line && cy >= line && cx < cell - line && cy < cell - line;
            if (in_cursor && !inside) index = kCursor;
            icon.pixels[static_cast<std::size_t>(y) * size + x] = static_cast<std::uint8_t>(index);
        }
    }
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    int size = 0;
    if (argc == 3) {
        const std::string text = argv[1];
        std::from_chars(text.data(), text.data() + text.size(), size);
    }
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "usage: make_icon SIZE OUTPUT (SIZE 16..1024)\n");
        return 2;
    }
    try {
        platform::write_host_file_atomically(argv[2],
                                             interchange::write_indexed_png(draw_icon(size)));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_icon: %s\n", error.what());
        return 1;
    }
    return 0;
}
