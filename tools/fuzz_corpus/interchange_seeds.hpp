// The seeds of the fuzz targets of today's formats: real PNG pictures of every colour type and
// depth for the PNG reader and the imports, pictures in the colours of a palette for the import
// by colour, palettes of every format, files of every kind for info (each behind the byte of
// choices its target reads first), description files for the batch commands' reader.
#pragma once

#include <cstdint>
#include <string>

#include "tools/fuzz_corpus/program_seeds.hpp"

namespace fuzz_corpus {

// Each seed with the byte `prefix` in front and `suffix` after its name.
Seeds prefixed(std::uint8_t prefix, const Seeds& seeds, const std::string& suffix = "");

// Indexed PNG backgrounds of 1200 x 47 at every index depth, with a short palette, interlaced,
// and pictures the import by index refuses (RGB, another size, cut short).
Seeds background_pngs();

Seeds png_seeds();
Seeds png_import_seeds();
Seeds colour_import_seeds();
// Palette files of every format, and PCX and PNG pictures that hold palettes.
Seeds palette_format_seeds();
Seeds palette_source_seeds();
Seeds info_seeds();
Seeds batch_description_seeds();
Seeds put_names_seeds();

}  // namespace fuzz_corpus
