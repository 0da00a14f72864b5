// PNG pictures in memory: the header of any PNG, reading and writing indexed (palette) pictures
// with one byte per pixel, and reading any PNG as 8-bit red, green, blue.
//
// The functions under "The PNG codec" are the one seam to a PNG library, apart from every other
// format so that each build gives its own: natively png_codec.cpp (libpng and zlib, the library
// vgapal_png), in the browser build web_png_codec.cpp. The rest of the PNG format (its signature,
// its chunks, see png_palette.hpp) is the same code in both.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "interchange/big_endian.hpp"
#include "interchange/exchange_palette.hpp"
#include "interchange/format_error.hpp"

namespace interchange {

// A PNG picture that cannot be read or written; the text says why.
struct PngError : FormatError {
    using FormatError::FormatError;
};

enum class PngColourType { Grey, Rgb, Palette, GreyAlpha, RgbAlpha };

struct PngInfo {
    int width = 0;
    int height = 0;
    int bit_depth = 0;  // bits per sample (per index for a palette picture)
    PngColourType colour_type = PngColourType::Grey;
    bool interlaced = false;
    // Every colour of the PLTE chunk (up to 256), also those beyond what the index depth reaches;
    // 8-bit levels; empty when there is none.
    std::vector<Rgb8> palette;
};

// An indexed picture: pixel (x, y) is the colour index at pixels[width * y + x].
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::vector<Rgb8> palette;  // 1..256 entries
};

// A picture of 8-bit colours: pixel (x, y) at pixels[width * y + x].
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb8> pixels;
};

inline constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P',  'N',  'G',
                                                           '\r', '\n', 0x1A, '\n'};

inline bool looks_like_png(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= kPngSignature.size() &&
           std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin());
}

constexpr const char* colour_type_name(PngColourType type) {
    switch (type) {
        case PngColourType::Grey:
            return "grey";
        case PngColourType::Rgb:
            return "RGB";
        case PngColourType::Palette:
            return "indexed";
        case PngColourType::GreyAlpha:
            return "grey with alpha";
        case PngColourType::RgbAlpha:
            return "RGB with alpha";
    }
    return "unknown";
}

// A chunk's data is framed by its length and type before it and its CRC after it.
inline constexpr std::size_t kPngChunkFrame = 12;

// The length of the data of the chunk at `at` (the offset of its length field, with its length
// and type in `bytes`).
inline std::size_t png_chunk_length(std::span<const std::uint8_t> bytes, std::size_t at) {
    return u32_be_at(bytes, at);
}

// Whether the chunk at `at` is of `type` ("PLTE").
inline bool png_chunk_is(std::span<const std::uint8_t> bytes, std::size_t at,
                         std::string_view type) {
    return std::equal(type.begin(), type.end(),
                      bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

// Where the chunk of `type` ("PLTE") lies among those before the picture's data: the offset of
// its length field and the length of its data; nothing when there is none. PngError when a chunk
// runs past the end of the file.
struct PngChunk {
    std::size_t at = 0;
    std::size_t length = 0;
};
inline std::optional<PngChunk> find_png_chunk(std::span<const std::uint8_t> bytes,
                                              std::string_view type) {
    std::size_t at = kPngSignature.size();
    while (at + kPngChunkFrame <= bytes.size()) {
        if (png_chunk_is(bytes, at, "IDAT") || png_chunk_is(bytes, at, "IEND")) break;
        const std::size_t length = png_chunk_length(bytes, at);
        if (length > bytes.size() - at - kPngChunkFrame)
            throw PngError("a PNG chunk runs past the end of the file");
        if (png_chunk_is(bytes, at, type)) return PngChunk{at, length};
        at += kPngChunkFrame + length;
    }
    return std::nullopt;
}

// The PNG codec.

// The header and palette; raises PngError when the bytes are not a readable PNG.
PngInfo read_png_info(std::span<const std::uint8_t> bytes);
// An indexed PNG of any index depth (1, 2, 4 or 8 bits), one byte per pixel in the result.
// Raises PngError for a broken PNG or one that is not indexed.
IndexedImage read_indexed_png(std::span<const std::uint8_t> bytes);
// Any PNG as 8-bit red, green and blue: grey spread to all three, 16-bit samples cut to their
// high byte, alpha dropped. Raises PngError.
RgbImage read_rgb_png(std::span<const std::uint8_t> bytes);
// An 8-bit indexed PNG with the image's palette. Raises PngError.
std::vector<std::uint8_t> write_indexed_png(const IndexedImage& image);
// The CRC-32 of PNG's chunks over `bytes` (a chunk's type and data).
std::uint32_t png_crc(std::span<const std::uint8_t> bytes);

}  // namespace interchange
