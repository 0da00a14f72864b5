// Raw palettes.
#include "interchange/raw_palette.hpp"

namespace interchange {

bool is_raw_palette(const std::string&, std::span<const std::uint8_t> bytes) {
    return bytes.size() == kPaletteBytes;
}

std::vector<std::uint8_t> write_raw(const ExchangePalette& palette) {
    return levels_of_palette(palette);
}

}  // namespace interchange
