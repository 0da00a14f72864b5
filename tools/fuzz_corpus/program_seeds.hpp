// The seeds of the fuzz targets of the program's own readers, and the pictures the seeds of
// other targets are made of: PCX pictures of every shape, DZV backgrounds, memory images,
// description files, listings, key scripts and host names.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/fuzz_corpus/seeds.hpp"

namespace fuzz_corpus {

// A PCX picture: its header's fields, and whether a 256-colour palette follows its data.
struct PcxShape {
    int version = 5;
    int bits = 8;
    int planes = 1;
    int xmin = 0, ymin = 0, xmax = 1199, ymax = 46;
    int bytes_per_plane_line = 1200;
    bool palette = true;
    bool runs_cross_lines = false;
};

// The header, then pixel data as runs of up to 63 equal bytes (a run never crosses a line unless
// asked to), then the palette: levels i * 7.
Bytes pcx_picture(const PcxShape& shape);

// Backgrounds of every depth and shape, cut short, upside down; `preview` adds pictures of
// other sizes.
Seeds pcx_seeds(bool preview);
Seeds dzv_seeds();
// The first byte picks the reader: even for the title file, odd for the screen save.
Seeds memory_image_seeds();
Seeds description_seeds();
Seeds listing_seeds();
Seeds key_script_seeds();
// Names separated by NUL bytes, as the target reads them.
Seeds dos_name_seeds();

}  // namespace fuzz_corpus
