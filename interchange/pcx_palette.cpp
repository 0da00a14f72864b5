// Telling PCX pictures and reading their palette.
#include "interchange/pcx_palette.hpp"

#include <algorithm>
#include <vector>

#include "background/pcx_reader.hpp"
#include "platform/pc/run_time_error.hpp"

namespace interchange {

bool looks_like_pcx(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < background::kPcxHeaderBytes) return false;
    const background::PcxHeader h = background::parse_pcx_header(bytes);
    const bool version = h.version == 0 || (h.version >= 2 && h.version <= 5);
    const bool depth = h.bits_per_pixel == 1 || h.bits_per_pixel == 2 || h.bits_per_pixel == 4 ||
                       h.bits_per_pixel == 8;
    if (h.manufacturer != 10 || !version || h.encoding > 1 || !depth || h.planes < 1 ||
        h.planes > 4 || h.xmax < h.xmin || h.ymax < h.ymin) {
        return false;
    }
    const int width = h.xmax - h.xmin + 1;
    return h.bytes_per_plane_line >= (width * h.bits_per_pixel + 7) / 8;
}

bool is_pcx_picture(const std::string&, std::span<const std::uint8_t> bytes) {
    return bytes.size() != kPaletteBytes && looks_like_pcx(bytes);
}

ExchangePalette pcx_palette(std::span<const std::uint8_t> bytes) {
    const background::PcxHeader h = background::parse_pcx_header(bytes);
    std::vector<std::uint8_t> levels(kPaletteBytes, 0);
    std::copy(h.colour_map.begin(), h.colour_map.end(), levels.begin());
    if (h.version == 5) {
        if (bytes.size() <= kPaletteBytes) raise(platform::ErrorCode::BadRecordNumber);
        if (bytes[bytes.size() - kPaletteBytes - 1] == 12) {
            levels.assign(bytes.end() - kPaletteBytes, bytes.end());
        }
    }
    return palette_of_levels(levels);
}

}  // namespace interchange
