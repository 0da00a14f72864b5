// The 6-bit <-> 8-bit conversions of whole palettes and the palette-in-a-file rule.
#include "interchange/exchange_palette.hpp"

#include <algorithm>

#include "interchange/palette_levels.hpp"

namespace interchange {

std::string name_or_index(const ExchangePalette& palette, std::size_t index) {
    if (index < palette.names.size() && !palette.names[index].empty()) return palette.names[index];
    return "Index " + std::to_string(index);
}

ExchangePalette widen_palette(const platform::PaletteImage& palette) {
    ExchangePalette out;
    out.colours.resize(kPaletteEntries);
    for (std::size_t i = 0; i < kPaletteBytes; ++i) {
        const auto wide = interchange::widen_level(palette[i]);
        if (!wide) {
            throw PaletteFormatError("colour " + std::to_string(i / 3) + " has a level of " +
                                     std::to_string(palette[i]) + ", more than 6 bits hold");
        }
        out.colours[i / 3][i % 3] = *wide;
    }
    return out;
}

void narrow_into(const ExchangePalette& source, platform::PaletteImage& palette) {
    const std::size_t n = std::min(source.colours.size(), kPaletteEntries);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t c = 0; c < 3; ++c)
            palette[3 * i + c] = interchange::narrow_level(source.colours[i][c]);
    }
}

ExchangePalette palette_of_levels(std::span<const std::uint8_t> levels) {
    ExchangePalette palette;
    for (std::size_t at = 0; at + 3 <= levels.size(); at += 3) {
        palette.colours.push_back({levels[at], levels[at + 1], levels[at + 2]});
    }
    return palette;
}

std::vector<std::uint8_t> levels_of_palette(const ExchangePalette& palette) {
    std::vector<std::uint8_t> out(kPaletteBytes, 0);
    const std::size_t n = std::min(palette.colours.size(), kPaletteEntries);
    for (std::size_t i = 0; i < n; ++i) {
        std::copy(palette.colours[i].begin(), palette.colours[i].end(),
                  out.begin() + static_cast<std::ptrdiff_t>(3 * i));
    }
    return out;
}

std::optional<platform::PaletteImage> palette_of_file(std::span<const std::uint8_t> file) {
    const std::int64_t offset = palette_offset(static_cast<std::int64_t>(file.size()));
    if (offset < 0) return std::nullopt;
    platform::PaletteImage palette{};
    std::copy_n(file.begin() + offset, kPaletteBytes, palette.begin());
    return palette;
}

std::vector<std::uint8_t> with_palette(std::span<const std::uint8_t> file,
                                       const platform::PaletteImage& palette) {
    const std::int64_t offset = palette_offset(static_cast<std::int64_t>(file.size()));
    if (offset < 0) throw PaletteFormatError("shorter than 768 bytes");
    std::vector<std::uint8_t> out(file.begin(), file.end());
    std::copy(palette.begin(), palette.end(), out.begin() + offset);
    return out;
}

}  // namespace interchange
