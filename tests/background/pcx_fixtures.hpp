// Test pictures: PCX files built byte by byte, with runs that never cross a scan line unless asked,
// and the small helpers the background tests share.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/pc/screen.hpp"

namespace background_fixtures {

// The 320 x 200 mode with every display byte `value`, so a test sees which pixels were written.
inline void fill_mode13_display(std::uint8_t value) {
    platform::set_screen_mode(13);
    auto memory = platform::display_memory();
    std::fill(memory.begin(), memory.end(), value);
    platform::touch_display();
}

using Bytes = std::vector<std::uint8_t>;

struct PcxPicture {
    std::uint8_t version = 5;
    std::uint8_t bits_per_pixel = 8;
    std::uint8_t planes = 1;
    std::int16_t xmin = 0, ymin = 0, xmax = 1199, ymax = 46;
    std::int16_t bytes_per_plane_line = 1200;
    std::array<std::uint8_t, 48> colour_map{};
    std::optional<Bytes> palette;  // 768 bytes after a marker of 12 when present
    Bytes data;                    // the encoded pixel data as it stands
};

inline void put_word(Bytes& out, std::int16_t value) {
    const auto bits = static_cast<std::uint16_t>(value);
    out.push_back(static_cast<std::uint8_t>(bits & 0xFF));
    out.push_back(static_cast<std::uint8_t>(bits >> 8));
}

inline Bytes pcx_file(const PcxPicture& p) {
    Bytes out{10, p.version, 1, p.bits_per_pixel};
    put_word(out, p.xmin);
    put_word(out, p.ymin);
    put_word(out, p.xmax);
    put_word(out, p.ymax);
    put_word(out, 320);
    put_word(out, 200);
    out.insert(out.end(), p.colour_map.begin(), p.colour_map.end());
    out.push_back(0);
    out.push_back(p.planes);
    put_word(out, p.bytes_per_plane_line);
    put_word(out, 1);
    out.resize(128, 0);
    out.insert(out.end(), p.data.begin(), p.data.end());
    if (p.palette) {
        out.push_back(12);
        out.insert(out.end(), p.palette->begin(), p.palette->end());
    }
    return out;
}

// A picture of 16 x 1 pixels of 16 colours (1 bit in 4 planes) of version 3, which has no colour
// map: no program here writes one.
inline PcxPicture version3_picture() {
    PcxPicture p;
    p.version = 3;
    p.bits_per_pixel = 1;
    p.planes = 4;
    p.xmax = 15;
    p.ymax = 0;
    p.bytes_per_plane_line = 2;
    p.data = {0xC8, 0};  // a run of 8 zeros: 2 bytes in each of the 4 plane lines
    return p;
}

// Run-length encodes each line on its own: runs up to 63, bytes of 192 or more always as runs.
inline Bytes encode_lines(const Bytes& pixels, std::size_t line_bytes) {
    Bytes out;
    for (std::size_t start = 0; start < pixels.size(); start += line_bytes) {
        const std::size_t end = std::min(pixels.size(), start + line_bytes);
        std::size_t i = start;
        while (i < end) {
            std::size_t run = 1;
            while (i + run < end && run < 63 && pixels[i + run] == pixels[i]) ++run;
            if (run > 1 || pixels[i] >= 192) out.push_back(static_cast<std::uint8_t>(192 + run));
            out.push_back(pixels[i]);
            i += run;
        }
    }
    return out;
}

// A 1200 x 47 background with runs, every index and values above 191.
inline Bytes sample_background() {
    Bytes pixels(1200 * 47);
    for (std::size_t y = 0; y < 47; ++y) {
        for (std::size_t x = 0; x < 1200; ++x) {
            pixels[1200 * y + x] =
                static_cast<std::uint8_t>(x < 300 ? (x / 7 + 3 * y) : (x * y + x));
        }
    }
    return pixels;
}

// A palette of 8-bit levels that all differ in their top 6 bits from their neighbours.
inline Bytes sample_palette8() {
    Bytes levels(768);
    for (std::size_t i = 0; i < 768; ++i)
        levels[i] = static_cast<std::uint8_t>((i * 37 + 11) % 256);
    return levels;
}

inline PcxPicture hill_picture(const Bytes& pixels = sample_background()) {
    PcxPicture p;
    p.palette = sample_palette8();
    p.data = encode_lines(pixels, 1200);
    return p;
}

}  // namespace background_fixtures
