// Why vgapal import cannot make a background of a file, in the shell's own words: what the file
// is (its kind, its size, its depth) and what a background needs. Pure functions over bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace interchange {

enum class ImportBy { ColourIndex, Colour };

// What keeps `picture` (named `name`, whose extension may tell a palette's kind) from becoming a
// background, as the rest of a message after the file's name ("is a PCX picture of 600 x 47
// pixels, 8 bits per pixel in 1 plane; a background is 1200 x 47"), or "" when nothing this can
// tell does. By colour index a PCX picture must hold one byte per pixel (8 bits in one plane)
// and a PNG picture must be indexed; by colour any depth will do.
std::string why_not_a_background(const std::string& name, std::span<const std::uint8_t> picture,
                                 ImportBy by);

}  // namespace interchange
