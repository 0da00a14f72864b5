// The exported picture's bytes: fixed header, one-byte runs only where a pixel needs one, palette.
#include "interchange/pcx_writer.hpp"

#include <algorithm>

#include "interchange/dzv_codec.hpp"
#include "interchange/little_endian.hpp"
#include "interchange/palette_levels.hpp"
#include "platform/pc/run_time_error.hpp"

namespace interchange {

const std::array<std::uint8_t, 48> kEgaColourMap{
    0,  0,   0,   0,   0,   170, 0,   170, 0,  0,   170, 170, 170, 0,   0,   170,
    0,  170, 170, 85,  0,   170, 170, 170, 85, 85,  85,  85,  85,  255, 85,  255,
    85, 85,  255, 255, 255, 85,  85,  255, 85, 255, 255, 255, 85,  255, 255, 255,
};

namespace {

void put_word(std::array<std::uint8_t, 128>& bytes, std::size_t offset, std::int16_t value) {
    interchange::store_word(bytes, offset, static_cast<std::uint16_t>(value));
}

constexpr std::uint8_t kRunOfOne = 193;  // 0xC1
constexpr std::uint8_t kFirstRunByte = 192;

}  // namespace

std::array<std::uint8_t, 128> serialize_pcx_header(const PcxHeader& h) {
    std::array<std::uint8_t, 128> bytes{};
    bytes[0] = h.manufacturer;
    bytes[1] = h.version;
    bytes[2] = h.encoding;
    bytes[3] = h.bits_per_pixel;
    put_word(bytes, 4, h.xmin);
    put_word(bytes, 6, h.ymin);
    put_word(bytes, 8, h.xmax);
    put_word(bytes, 10, h.ymax);
    put_word(bytes, 12, h.horizontal_resolution);
    put_word(bytes, 14, h.vertical_resolution);
    for (std::size_t i = 0; i < h.colour_map.size(); ++i) bytes[16 + i] = h.colour_map[i];
    bytes[64] = h.reserved;
    bytes[65] = h.planes;
    put_word(bytes, 66, h.bytes_per_plane_line);
    put_word(bytes, 68, h.palette_information);
    put_word(bytes, 70, h.horizontal_screen_size);
    put_word(bytes, 72, h.vertical_screen_size);
    for (std::size_t i = 0; i < h.filler.size(); ++i) bytes[74 + i] = h.filler[i];
    return bytes;
}

PcxHeader export_pcx_header() {
    PcxHeader h;
    h.manufacturer = 10;
    h.version = 5;
    h.encoding = 1;
    h.bits_per_pixel = 8;
    h.xmin = 0;
    h.ymin = 0;
    h.xmax = static_cast<std::int16_t>(kBackgroundWidth - 1);
    h.ymax = static_cast<std::int16_t>(kBackgroundHeight - 1);
    h.horizontal_resolution = 320;
    h.vertical_resolution = 200;
    h.colour_map = kEgaColourMap;
    h.planes = 1;
    h.bytes_per_plane_line = static_cast<std::int16_t>(kBackgroundWidth);
    h.palette_information = 0;
    return h;
}

std::uint8_t widen_export_level(std::uint8_t level) {
    // 4 x 64 + 3 no longer fits in a byte.
    const auto wide = interchange::widen_level(level);
    platform::require(wide.has_value());
    return *wide;
}

std::vector<std::uint8_t> encode_export_pcx(std::span<const std::uint8_t> background,
                                            std::span<const std::uint8_t> palette) {
    platform::require(background.size() >= kBackgroundBytes && palette.size() >= kPaletteBytes);
    const auto header = serialize_pcx_header(export_pcx_header());
    // Room for the longest picture, cut to the length written.
    std::vector<std::uint8_t> out(header.size() + 2 * kBackgroundBytes + 1 + kPaletteBytes);
    std::copy(header.begin(), header.end(), out.begin());
    std::uint8_t* at = out.data() + header.size();
    for (const std::uint8_t pixel : background.first(kBackgroundBytes)) {
        // A byte of 192 or more would read as a run count: it goes as a run of one. Written
        // without a branch, as a picture's pixels fall either side at random.
        *at = kRunOfOne;
        at += pixel >= kFirstRunByte ? 1 : 0;
        *at++ = pixel;
    }
    *at++ = kPcxPaletteMarker;
    const auto levels = palette.first(kPaletteBytes);
    at = std::copy(levels.begin(), levels.end(), at);
    out.resize(static_cast<std::size_t>(at - out.data()));
    return out;
}

}  // namespace interchange
