// ACT palettes.
#include "interchange/act_palette.hpp"

#include "interchange/file_names.hpp"

namespace interchange {

namespace {

constexpr std::size_t kActWithTrailer = kPaletteBytes + 4;  // the count and transparent index

}  // namespace

bool named_act(const std::string& name, std::span<const std::uint8_t> bytes) {
    const bool act_size = bytes.size() == kPaletteBytes || bytes.size() == kActWithTrailer;
    return lower_extension(name) == ".act" && act_size;
}

bool looks_like_act(const std::string& name, std::span<const std::uint8_t> bytes) {
    return named_act(name, bytes) || bytes.size() == kActWithTrailer;
}

std::vector<std::uint8_t> write_act(const ExchangePalette& palette) {
    return levels_of_palette(palette);
}

ExchangePalette read_act(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != kPaletteBytes && bytes.size() != kActWithTrailer) {
        throw PaletteFormatError("an ACT palette is 768 or 772 bytes, not " +
                                 std::to_string(bytes.size()));
    }
    std::size_t count = kPaletteEntries;
    if (bytes.size() == kActWithTrailer) {
        // The trailer: colour count and transparent index, 16-bit big-endian.
        const std::size_t stored = std::size_t{bytes[768]} << 8 | bytes[769];
        if (stored >= 1 && stored <= kPaletteEntries) count = stored;
    }
    return palette_of_levels(bytes.first(3 * count));
}

}  // namespace interchange
