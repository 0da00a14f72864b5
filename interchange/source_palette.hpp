// The palette of any file the commands read, with the width of its levels and how that was told,
// and a palette written in any format of file_formats() that writes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "interchange/exchange_palette.hpp"
#include "interchange/format_error.hpp"
#include "platform/pc/types.hpp"

namespace interchange {

struct SourcePalette {
    enum class Levels { Six, Eight };
    Levels levels = Levels::Six;
    platform::PaletteImage six{};  // Six: the 768 bytes as they stand in the file
    ExchangePalette eight;         // Eight: 1..256 colours of 8-bit levels
    std::string kind;              // what the file was taken for, e.g. "GIMP palette"
    std::string levels_told_by;    // how the width of the levels was told
    // 6-bit levels above 63 in a file whose bytes are text (UTF-8 lines): no palette at all.
    bool text = false;
};

// How wide the levels of a raw palette are: told from the file, or given by --levels.
enum class LevelsChoice { Told, Six, Eight };
// A width of levels given for a file whose format tells it (the message names the file).
struct LevelsChoiceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a file is taken for: the kind its content tells, or (--raw) a palette file whatever it
// holds, its palette in its last 768 bytes.
enum class KindChoice { Told, PaletteFile };

struct FileFormat;
// The format of a file as file_format_of() tells it, or nothing; a file named as a format that it
// is not, where the table says what it then lacks (a PCX picture's header), raises FormatError (it
// holds no palette to take or to change).
const FileFormat* told_format(const std::string& name, std::span<const std::uint8_t> bytes);

// The palette of a file of any format file_format_of() tells. The levels of a palette in a file's
// last 768 bytes are 6-bit; those of a file of exactly 768 bytes are 6-bit when its extension is
// one of a format of 6-bit levels (the raw palette's, the palette file's), else 8-bit when any
// level is above 63 and 6-bit when none is. `levels`
// overrides that for these two kinds (LevelsChoiceError for the others). `kind` PaletteFile: the
// last 768 bytes of any file, 6-bit unless `levels` says 8. Raises FormatError.
SourcePalette read_source_palette(const std::string& name, std::span<const std::uint8_t> bytes,
                                  LevelsChoice levels = LevelsChoice::Told,
                                  KindChoice kind = KindChoice::Told);
// The palette in the last 768 bytes of a longer file, read from those bytes (`tail`) alone, with
// its levels told as read_source_palette tells them.
SourcePalette read_tail_palette(const std::string& name, std::span<const std::uint8_t> tail,
                                LevelsChoice levels = LevelsChoice::Told);
// What a refusal of a 6-bit palette with a level above 63 adds: how its levels were told and
// that --levels 8 takes them as 8-bit, or, for a file whose bytes are text, that it is none of
// the text palettes the program reads (no width of levels makes a palette of it).
std::string levels_hint(const SourcePalette& source);
// "holds no palette: it is shorter than 768 bytes (N)", of a file of `size` bytes.
std::string too_short_text(std::size_t size);
// The first entry of a 6-bit palette with a level above 63, as "entry 5 has green 200", or empty.
std::string first_level_above_63(const platform::PaletteImage& palette);
// 8-bit levels: six-bit levels widened as the export widens them (a level above 63 raises
// FormatError); eight-bit levels as they stand.
ExchangePalette eight_bit_palette(const SourcePalette& source);
// `base` with the source's colours in 6-bit levels: eight-bit levels divided by 4 (entries the
// source does not have keep their levels in `base`), six-bit levels as they stand.
platform::PaletteImage six_bit_palette(const SourcePalette& source, platform::PaletteImage base);
// How many of an 8-bit source's levels lose their low bits in 6 bits: those that dividing by 4
// and the export's widening do not give back (0 for a 6-bit source).
std::size_t levels_losing_low_bits(const SourcePalette& source);
// "N of its M levels lost their low bits in 6-bit levels", for a source whose narrowing loses
// any; else empty.
std::string narrowing_text(const SourcePalette& source);

// The palette in that format (a row of file_formats() that writes). `names` (when not empty) name
// the colours, for a format that keeps names.
std::vector<std::uint8_t> encode_palette(const SourcePalette& source, const FileFormat& format,
                                         const std::string& title,
                                         const std::vector<std::string>& names);

}  // namespace interchange
