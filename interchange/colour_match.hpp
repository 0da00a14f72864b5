// The import by colour: every pixel of a picture becomes the entry of a 6-bit palette with the
// same colour, compared at 6 bits (8-bit levels divided by 4 as the PCX reader divides them).
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "interchange/picture_colours.hpp"
#include "platform/pc/types.hpp"

namespace interchange {

struct ColourMatch {
    std::vector<std::uint8_t> indices;  // one palette entry per pixel
    std::size_t unmatched = 0;          // pixels with no entry of their colour
    std::size_t moved = 0;              // of those, pixels given the nearest entry (--nearest)
    int first_x = -1, first_y = -1;     // the first of them, counted row by row from the top
    Rgb8 first_colour{};                // its colour, 8-bit levels
};

// An entry of exactly the pixel's colour: the picture's own index when that entry has the
// colour, else the lowest entry that has it. Without one, with `nearest`, the entry at the least
// distance: the sum of the squared differences of the red, green and blue 6-bit levels, the
// lowest entry among equals. Without `nearest` such pixels stay 0 and are counted.
ColourMatch match_colours(const ColourPicture& picture, const platform::PaletteImage& palette,
                          bool nearest);

// The entry of `palette` among `allowed` (at least one) nearest to the colour of 6-bit levels
// r, g, b: the least sum of the squared differences of the levels, the lowest entry among
// equals, so an entry of exactly the colour, when there is one, is the lowest such entry.
int nearest_entry(const platform::PaletteImage& palette, std::uint8_t r, std::uint8_t g,
                  std::uint8_t b, const std::bitset<256>& allowed);

}  // namespace interchange
