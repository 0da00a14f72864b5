// Putting a palette into a file of any kind (palette put): the file's own palette with the
// source's colours in place of its first entries, written back where and as the file keeps it,
// every other byte as it was. Pure functions over bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "interchange/exchange_palette.hpp"
#include "interchange/source_palette.hpp"

namespace interchange {

struct PalettePut {
    // The file's new last bytes, those in front of them staying as they are; with `whole`, the
    // new file's size differs and `bytes` is all of it.
    std::vector<std::uint8_t> bytes;
    bool whole = false;
    // A palette file: `bytes` are its last 768 bytes.
    bool palette_file = false;
    std::string kind;                    // what the file was taken for
    bool took_names = false;             // the colour names went into the file (a GIMP palette)
    std::size_t room = kPaletteEntries;  // the colours the file holds
    std::size_t left_out = 0;            // the source's colours beyond them
    bool narrowed = false;  // the source's levels went into 6-bit ones (divided by 4 if 8-bit)
};

// `file` is the target's bytes; with `whole_file` false, only the last 768 bytes of a file too
// large to read whole (which can only be a palette file). A palette file gets the source's colours
// in its last 768 bytes in the width of its own levels; any other file the colours in its own
// format, 8-bit levels as the source has them (6-bit ones widened as the export widens them), as
// many as it holds. `names` (not empty): the names of the source's colours, for a file that keeps
// names. Raises FormatError, saying why, for a file that takes no palette (a DZV background, a
// description file, a file shorter than a palette, a picture without colours of its own).
PalettePut put_palette(const std::string& name, std::span<const std::uint8_t> file, bool whole_file,
                       KindChoice kind, const SourcePalette& source,
                       const std::vector<std::string>& names);

}  // namespace interchange
