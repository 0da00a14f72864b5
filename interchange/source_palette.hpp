// The palettes the commands read and write: any file's palette (its last 768 bytes), the
// 8-bit palettes of GPL, JASC-PAL, RIFF, ACT, PNG and PCX files, and the formats a palette is
// written in, chosen by --format or the output's extension.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "interchange/format_error.hpp"
#include "interchange/palette_formats.hpp"
#include "platform/pc/types.hpp"

namespace interchange {

struct SourcePalette {
    enum class Levels { Six, Eight };
    Levels levels = Levels::Six;
    platform::PaletteImage six{};  // Six: the 768 bytes as they stand in the file
    ExchangePalette eight;         // Eight: 1..256 colours of 8-bit levels
    std::string kind;              // what the file was taken for, e.g. "GIMP palette"
    std::string levels_told_by;    // how the width of the levels was told
};

// How wide the levels of a raw palette are: told from the file, or given by --levels.
enum class LevelsChoice { Told, Six, Eight };
// A width of levels given for a file whose format tells it (the message names the file).
struct LevelsChoiceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The palette of a file of any kind file_kind() tells. The levels of a palette in a file's last
// 768 bytes are 6-bit; those of a file of exactly 768 bytes are 6-bit when its extension is .raw,
// .vga or .prc, else 8-bit when any level is above 63 and 6-bit when none is. `levels` overrides
// that for these two kinds (LevelsChoiceError for the others). Raises FormatError.
SourcePalette read_source_palette(const std::string& name, std::span<const std::uint8_t> bytes,
                                  LevelsChoice levels = LevelsChoice::Told);
// The palette in the last 768 bytes of a longer file, read from those bytes (`tail`) alone, with
// its levels told as read_source_palette tells them.
SourcePalette read_tail_palette(const std::string& name, std::span<const std::uint8_t> tail,
                                LevelsChoice levels = LevelsChoice::Told);
// The first entry of a 6-bit palette with a level above 63, as "entry 5 has green 200", or empty.
std::string first_level_above_63(const platform::PaletteImage& palette);
// The palette of a PCX picture as the PCX reader takes it: the last 768 bytes behind the marker
// 12 of a version-5 file, otherwise the 16-colour map followed by zeros. 8-bit levels.
ExchangePalette pcx_palette(std::span<const std::uint8_t> bytes);

// 8-bit levels: six-bit levels widened as the export widens them (a level above 63 raises
// FormatError); eight-bit levels as they stand.
ExchangePalette eight_bit_palette(const SourcePalette& source);
// `base` with the source's colours in 6-bit levels: eight-bit levels divided by 4 (entries the
// source does not have keep their levels in `base`), six-bit levels as they stand.
platform::PaletteImage six_bit_palette(const SourcePalette& source, platform::PaletteImage base);

enum class PaletteFormat { Gpl, Jasc, Riff, Act, Raw, Png };
// .gpl, .pal (JASC-PAL), .act, .raw or .vga (768 bytes of 6-bit levels), .png (swatch sheet);
// a RIFF palette only by --format riff, as it shares .pal with JASC-PAL.
std::optional<PaletteFormat> palette_format_of(const std::string& name);
// The names of --format: gpl, jasc, riff, act, raw, png.
std::optional<PaletteFormat> palette_format_named(const std::string& name);
const char* palette_formats_text();

// The palette in that format; `names` (when not empty) name the colours of a GPL palette.
std::vector<std::uint8_t> encode_palette(const SourcePalette& source, PaletteFormat format,
                                         const std::string& title,
                                         const std::vector<std::string>& names);

// A 256 x 256 indexed PNG of 16 x 16 swatches of 16 x 16 pixels, colour i at column i % 16 and
// row i / 16, with the palette as its own.
std::vector<std::uint8_t> swatch_sheet_png(const ExchangePalette& palette);

}  // namespace interchange
