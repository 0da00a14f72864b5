// Matching pixel colours to palette entries through a table of all 2^18 colours of 6 bits.
#include "interchange/colour_match.hpp"

#include <limits>

#include "interchange/palette_levels.hpp"

namespace interchange {

namespace {

constexpr std::size_t kSixBitColours = std::size_t{1} << 18;
constexpr int kNone = -1;

std::size_t key_of(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (std::size_t{r} << 12) | (std::size_t{g} << 6) | b;
}

}  // namespace

int nearest_entry(const platform::PaletteImage& palette, std::uint8_t r, std::uint8_t g,
                  std::uint8_t b, const std::bitset<256>& allowed) {
    int best = 0;
    int best_distance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < 256; ++i) {
        if (!allowed[i]) continue;
        const int dr = palette[3 * i] - r;
        const int dg = palette[3 * i + 1] - g;
        const int db = palette[3 * i + 2] - b;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < best_distance) {
            best_distance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

ColourMatch match_colours(const ColourPicture& picture, const platform::PaletteImage& palette,
                          bool nearest) {
    // exact[key]: the lowest entry of that colour; a nearest entry found is kept in it too, as
    // the same colour has the same nearest entry.
    std::vector<int> exact(kSixBitColours, kNone);
    for (std::size_t n = 256; n-- > 0;) {
        const std::uint8_t r = palette[3 * n], g = palette[3 * n + 1], b = palette[3 * n + 2];
        if (r < 64 && g < 64 && b < 64) exact[key_of(r, g, b)] = static_cast<int>(n);
    }
    std::vector<bool> is_exact(kSixBitColours, false);
    for (std::size_t key = 0; key < kSixBitColours; ++key) is_exact[key] = exact[key] != kNone;

    ColourMatch match;
    match.indices.resize(picture.colours.size(), 0);
    for (std::size_t p = 0; p < picture.colours.size(); ++p) {
        const Rgb8& c = picture.colours[p];
        const std::uint8_t r = interchange::narrow_level(c[0]);
        const std::uint8_t g = interchange::narrow_level(c[1]);
        const std::uint8_t b = interchange::narrow_level(c[2]);
        const std::size_t key = key_of(r, g, b);
        if (!picture.indices.empty()) {
            const std::uint8_t own = picture.indices[p];
            const std::size_t at = 3 * std::size_t{own};
            if (palette[at] == r && palette[at + 1] == g && palette[at + 2] == b) {
                match.indices[p] = own;
                continue;
            }
        }
        if (is_exact[key]) {
            match.indices[p] = static_cast<std::uint8_t>(exact[key]);
            continue;
        }
        if (match.unmatched++ == 0) {
            match.first_x = static_cast<int>(p % static_cast<std::size_t>(picture.width));
            match.first_y = static_cast<int>(p / static_cast<std::size_t>(picture.width));
            match.first_colour = c;
        }
        if (!nearest) continue;
        if (exact[key] == kNone)
            exact[key] = nearest_entry(palette, r, g, b, std::bitset<256>().set());
        match.indices[p] = static_cast<std::uint8_t>(exact[key]);
        ++match.moved;
    }
    return match;
}

}  // namespace interchange
