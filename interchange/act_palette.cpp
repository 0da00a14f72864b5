// ACT palettes.
#include "interchange/act_palette.hpp"

#include <algorithm>

namespace interchange {

namespace {

constexpr std::size_t kActWithTrailer = kPaletteBytes + 4;  // the count and transparent index
// 256 colours and 3 bytes more, as a converter of palettes writes them: the colours come first.
constexpr std::size_t kActWithShortTrailer = kPaletteBytes + 3;

// The levels, then the trailer: the count of colours and the transparent colour's index, each
// 16-bit big-endian.
std::vector<std::uint8_t> with_trailer(const ExchangePalette& palette,
                                       std::uint8_t transparent_high,
                                       std::uint8_t transparent_low) {
    std::vector<std::uint8_t> out = levels_of_palette(palette);
    const std::size_t count = std::min(palette.colours.size(), kPaletteEntries);
    out.insert(out.end(),
               {static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count & 0xFF),
                transparent_high, transparent_low});
    return out;
}

}  // namespace

bool has_act_size(std::span<const std::uint8_t> bytes) {
    return bytes.size() == kPaletteBytes || bytes.size() == kActWithShortTrailer ||
           has_act_trailer(bytes);
}

bool has_act_trailer(std::span<const std::uint8_t> bytes) {
    return bytes.size() == kActWithTrailer;
}

std::vector<std::uint8_t> write_act(const ExchangePalette& palette) {
    if (palette.colours.size() >= kPaletteEntries) return levels_of_palette(palette);
    // Fewer colours keep their count in the trailer, with no transparent colour (0xFFFF).
    return with_trailer(palette, 0xFF, 0xFF);
}

std::vector<std::uint8_t> rewrite_act(std::span<const std::uint8_t> file,
                                      const ExchangePalette& palette) {
    if (file.size() == kActWithShortTrailer) {
        // Its 3 bytes of no known meaning stay as they are.
        std::vector<std::uint8_t> out = levels_of_palette(palette);
        out.insert(out.end(), file.begin() + kPaletteBytes, file.end());
        return out;
    }
    if (file.size() != kActWithTrailer) return write_act(palette);
    // A trailer stays, with the new count and the file's own transparent colour.
    return with_trailer(palette, file[770], file[771]);
}

ExchangePalette read_act(std::span<const std::uint8_t> bytes) {
    if (!has_act_size(bytes)) {
        throw PaletteFormatError("an ACT palette is 768, 771 or 772 bytes, not " +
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
