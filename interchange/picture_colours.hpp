// The colour of every pixel of a picture, for the import by colour: a PNG of any colour type, or
// a PCX picture of any depth (1, 2, 4 or 8 bits in 1 to 4 planes). Pure functions over bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "interchange/exchange_palette.hpp"

namespace interchange {

struct ColourPicture {
    int width = 0;
    int height = 0;
    std::vector<Rgb8> colours;          // 8-bit levels, pixel (x, y) at width * y + x
    std::vector<std::uint8_t> indices;  // an indexed picture's own colour indices, else empty
    std::vector<Rgb8> palette;          // an indexed picture's palette, else empty
};

// Whether the colours of a PCX picture of that depth can be read: 8 bits in 1, 3 or 4 planes, 1
// bit in 1 to 4 planes, 2 or 4 bits in 1 plane.
bool readable_pcx_depth(int bits, int planes);
// Width and height of a PNG or PCX picture without decoding it. Raises FormatError.
std::pair<int, int> picture_size(std::span<const std::uint8_t> bytes);
// Raises FormatError for a picture that cannot be read or a PCX depth no tool writes.
ColourPicture read_colour_picture(std::span<const std::uint8_t> bytes);

}  // namespace interchange
