// The files whose pixels are palette entries, as remap, usage and check see them: DZV
// backgrounds, PCX pictures of colour indices and indexed PNG pictures; read whole, and written
// again with other entries and another palette.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/pc/types.hpp"

namespace cli {

struct IndexedFile {
    enum class Kind { Dzv, Pcx, Png };
    Kind kind = Kind::Dzv;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // entry of pixel (x, y) at width * y + x
    bool rewritable = false;  // remap can write it: a DZV, an 8-bit PCX in one plane, a PNG
};

// The pixels of a background or an indexed picture. Raises BatchError saying what the file is
// when it is neither, or when its data ends early.
IndexedFile read_indexed_file(std::span<const std::uint8_t> bytes);

// The file `original` (as read_indexed_file read it to `file`) with `pixels` for its pixels and,
// for a picture, `palette` (6-bit levels, widened as the export widens them) as its 256 colours:
// a DZV encoded as the program writes one, a PCX with its own header and its lines run-length
// encoded again, a PNG as an 8-bit indexed picture.
std::vector<std::uint8_t> rewrite_indexed_file(std::span<const std::uint8_t> original,
                                               const IndexedFile& file,
                                               std::span<const std::uint8_t> pixels,
                                               const platform::PaletteImage& palette);

}  // namespace cli
