// A palette as other tools exchange it (8-bit levels, names), its conversions from and to the
// program's 6-bit palettes (built on those of palette_levels.hpp), and the palette-in-a-file
// rule. Pure functions over bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "interchange/format_error.hpp"
#include "interchange/palette_levels.hpp"
#include "platform/pc/types.hpp"

namespace interchange {

using Rgb8 = std::array<std::uint8_t, 3>;

// A palette of 8-bit levels: up to 256 colours, entry i for colour index i, each with a name
// (empty when it has none).
struct ExchangePalette {
    std::string title;  // GPL "Name:"
    std::vector<Rgb8> colours;
    std::vector<std::string> names;  // empty, or one per colour
    // The opacity of each colour where the format keeps one (a GIMP palette of RGBA, paint.net),
    // only to write it back into such a file; empty, or one per colour read.
    std::vector<std::uint8_t> alphas;
};

// A palette text or file that cannot be read as its format; the text says why.
struct PaletteFormatError : FormatError {
    using FormatError::FormatError;
};

// The name of colour `index` as a format that names every colour writes it: its own, or "Index N"
// for a colour without one.
std::string name_or_index(const ExchangePalette& palette, std::size_t index);

// The program's palette in 8-bit levels, all 256 entries. Raises PaletteFormatError naming the
// first entry with a level of 64 or more.
ExchangePalette widen_palette(const platform::PaletteImage& palette);
// Entries 0 .. n-1 of `palette` become the n colours of `source` divided by 4; the others keep
// their levels.
void narrow_into(const ExchangePalette& source, platform::PaletteImage& palette);

// The colours of a run of levels (red, green, blue of each colour in turn), a whole colour for
// every three levels.
ExchangePalette palette_of_levels(std::span<const std::uint8_t> levels);
// The colours' levels as 768 bytes, red, green, blue of each entry; entries it lacks are 0.
std::vector<std::uint8_t> levels_of_palette(const ExchangePalette& palette);

// The palette of a file's bytes by the palette-in-a-file rule (palette_offset); nothing for a file
// shorter than 768 bytes.
std::optional<platform::PaletteImage> palette_of_file(std::span<const std::uint8_t> file);
// The file with its last 768 bytes replaced and every byte in front of them kept.
std::vector<std::uint8_t> with_palette(std::span<const std::uint8_t> file,
                                       const platform::PaletteImage& palette);

}  // namespace interchange
