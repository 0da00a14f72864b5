// What either PNG codec (the native one over libpng, the browser's over its own library) checks
// itself before it reads or writes a picture's pixels, so that both refuse the same pictures with
// the same words.
#pragma once

#include <cstdint>
#include <string>

#include "interchange/picture_limits.hpp"
#include "interchange/png_image.hpp"

namespace interchange {

// An indexed picture is asked for: PngError for another kind.
inline void check_indexed(const PngInfo& info) {
    if (info.colour_type != PngColourType::Palette) {
        throw PngError(std::string("not an indexed PNG (") + colour_type_name(info.colour_type) +
                       ", " + std::to_string(info.bit_depth) + " bits per sample)");
    }
}

// No more pixels than a picture the program reads may have.
inline void check_pixel_count(const PngInfo& info) {
    if (too_many_pixels(info.width, info.height))
        throw PngError(too_large_text(info.width, info.height));
}

// An indexed picture to write: 1 to 256 colours, its pixels filling it.
inline void check_writable(const IndexedImage& image) {
    if (image.palette.empty() || image.palette.size() > kPaletteEntries) {
        throw PngError("an indexed PNG holds 1 to 256 colours");
    }
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        throw PngError("the pixels do not fill the picture");
    }
}

}  // namespace interchange
