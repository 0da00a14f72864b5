// Palette files of every format the commands read, for the fuzz targets' seeds: GIMP, JASC-PAL,
// RIFF and ACT palettes, raw levels and palettes in the last 768 bytes of a file, good ones and
// ones a reader must refuse, and GIMP palettes whose colour names a description file takes.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/fuzz_corpus/seeds.hpp"

namespace fuzz_corpus {

// One file of each palette format, and a few borderline ones, each named by its format
// ("gpl-names", "riff-two-chunks", "act-772", ...).
Seeds palette_files();
// GIMP palettes with names of every sort: plain, UTF-8, symbols, blank, long, many colours.
Seeds named_gimp_palettes();

}  // namespace fuzz_corpus
