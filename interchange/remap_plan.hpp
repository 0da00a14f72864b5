// Where remap moves each palette entry: the entry of the new palette that shows the old one's
// colour. Pure.
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "interchange/entry_ranges.hpp"
#include "platform/pc/types.hpp"

namespace interchange {

struct RemapRules {
    EntrySet avoid;            // never a target
    std::map<int, int> moves;  // explicit moves, which win over matching
};

struct EntryMove {
    std::uint8_t to = 0;
    int distance = 0;  // squared RGB distance of the 6-bit levels; 0: the colour exactly
};
using RemapPlan = std::array<EntryMove, 256>;

// For each entry of `from` (6-bit levels): its explicit move, else the entry of `to` with the same
// levels (itself when its levels are the same, else the lowest such entry), else the entry at the
// least squared distance of the red, green and blue levels (the lowest among equals); entries in
// `rules.avoid` are never targets. Identical entries of `from` move by their colour alike. At
// least one entry must be free of `avoid`.
RemapPlan plan_remap(const platform::PaletteImage& from, const platform::PaletteImage& to,
                     const RemapRules& rules);

}  // namespace interchange
