// Palettes as other tools exchange them: GIMP GPL, JASC-PAL, ACT and the raw 768 bytes of 6-bit
// levels, built on the level conversions of files/palette_levels.hpp. Pure functions over text
// and bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "files/palette_levels.hpp"
#include "platform/pc/types.hpp"

namespace interchange {

inline constexpr std::size_t kPaletteEntries = 256;
inline constexpr std::size_t kPaletteBytes = 768;

using Rgb8 = std::array<std::uint8_t, 3>;

// A palette of 8-bit levels: up to 256 colours, entry i for colour index i, each with a name
// (empty when it has none).
struct ExchangePalette {
    std::string title;  // GPL "Name:"
    std::vector<Rgb8> colours;
    std::vector<std::string> names;  // empty, or one per colour
};

// A palette text or file that cannot be read as its format; the text says why.
struct PaletteFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The program's palette in 8-bit levels, all 256 entries. Raises PaletteFormatError naming the
// first entry with a level of 64 or more.
ExchangePalette widen_palette(const platform::PaletteImage& palette);
// Entries 0 .. n-1 of `palette` become the n colours of `source` divided by 4; the others keep
// their levels.
void narrow_into(const ExchangePalette& source, platform::PaletteImage& palette);

// The palette-in-a-file rule: a file's last 768 bytes. A file shorter than that has none: nothing.
std::optional<platform::PaletteImage> palette_of_file(std::span<const std::uint8_t> file);
// The file with its last 768 bytes replaced and every byte in front of them kept.
std::vector<std::uint8_t> with_palette(std::span<const std::uint8_t> file,
                                       const platform::PaletteImage& palette);

// GIMP palette: "GIMP Palette", "Name:", "Columns: 16", then "R G B<tab>name" per colour.
std::string write_gpl(const ExchangePalette& palette);
ExchangePalette read_gpl(std::string_view text);

// JASC-PAL: "JASC-PAL", "0100", the count, then "R G B" per colour; CR LF line ends.
std::string write_jasc(const ExchangePalette& palette);
ExchangePalette read_jasc(std::string_view text);

// ACT: 256 x red, green, blue of 8-bit levels (768 bytes); read also with the 4-byte trailer of
// colour count and transparent index (772 bytes).
std::vector<std::uint8_t> write_act(const ExchangePalette& palette);
ExchangePalette read_act(std::span<const std::uint8_t> bytes);

}  // namespace interchange
