// The PCX reader's state: the 128-byte header, the display settings chosen for a picture, the
// one-line decode buffer and the run state that crosses scan lines.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace state {

// The header, field by field (2-byte fields little-endian, signed).
struct PcxHeader {
    std::uint8_t manufacturer = 0;
    std::uint8_t version = 0;
    std::uint8_t encoding = 0;
    std::uint8_t bits_per_pixel = 0;
    std::int16_t xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    std::int16_t horizontal_resolution = 0, vertical_resolution = 0;
    std::array<std::uint8_t, 48> colour_map{};
    std::uint8_t reserved = 0;
    std::uint8_t planes = 0;
    std::int16_t bytes_per_plane_line = 0;
    std::int16_t palette_information = 0;
    std::int16_t horizontal_screen_size = 0, vertical_screen_size = 0;
    std::array<std::uint8_t, 54> filler{};
};

struct PcxDisplay {
    std::int16_t display_mode = 0;
    std::int16_t max_x = 0;
    std::int16_t max_y = 0;
    std::int16_t top_colour = 0;
    std::int16_t pixel_bits = 0;
};

// Bytes 0..1 shown width in bits, 2..3 rows (1), then the decoded scan line: a put_image block.
using PcxLineBuffer = std::vector<std::uint8_t>;

struct PcxReaderState {
    PcxHeader header;
    int pcx_file = 0;
    std::int16_t pcx_width = 0;
    std::int16_t pcx_height = 0;
    std::int16_t pcx_bytes_per_line = 0;
    std::string pcx_palette;  // 768 bytes once a header is read
    std::int16_t pcx_run_count = 0;
    std::uint8_t pcx_run_byte = 0;
    bool pcx_data_ended = false;  // a byte was wanted past the end of the picture's file
    PcxDisplay display;
    PcxLineBuffer line_buffer;
};

}  // namespace state
