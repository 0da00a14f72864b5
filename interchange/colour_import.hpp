// vgapal import's two checks on colours: the import by colour (--palette), and, for the import by
// colour index, warnings when the picture's palette is not the one its indices belong to.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/pc/types.hpp"

namespace interchange {

struct ColourImport {
    std::vector<std::uint8_t> dzv;
    std::size_t moved = 0;  // pixels that took the nearest colour
};

// The DZV background of a 1200 x 47 picture, each pixel the entry of `palette` of its colour
// (see match_colours). `name` and `palette_name` name the two files in messages. A pixel with no
// entry of its colour fails the picture (FormatError with the count and the first position)
// unless `nearest`.
ColourImport import_by_colour(const std::string& name, std::span<const std::uint8_t> picture,
                              const std::string& palette_name,
                              const platform::PaletteImage& palette, bool nearest);

struct NamedPalette {
    std::string name;
    platform::PaletteImage palette{};
};

// Warnings for importing the colour indices of an indexed picture as they stand: its palette is
// not 256 colours, or it differs (at 6 bits) from `beside`, the palette file of its name.
std::vector<std::string> index_import_warnings(const std::string& name,
                                               std::span<const std::uint8_t> picture,
                                               const std::optional<NamedPalette>& beside);

}  // namespace interchange
