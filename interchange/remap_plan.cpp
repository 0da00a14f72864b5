// Planning a remap.
#include "interchange/remap_plan.hpp"

#include "interchange/colour_match.hpp"

namespace interchange {

namespace {

int distance(const platform::PaletteImage& a, std::size_t i, const platform::PaletteImage& b,
             std::size_t j) {
    int sum = 0;
    for (std::size_t c = 0; c < 3; ++c) {
        const int d = a[3 * i + c] - b[3 * j + c];
        sum += d * d;
    }
    return sum;
}

}  // namespace

RemapPlan plan_remap(const platform::PaletteImage& from, const platform::PaletteImage& to,
                     const RemapRules& rules) {
    const EntrySet allowed = ~rules.avoid;
    RemapPlan plan{};
    for (std::size_t i = 0; i < plan.size(); ++i) {
        std::size_t target = i;
        if (const auto move = rules.moves.find(static_cast<int>(i)); move != rules.moves.end()) {
            target = static_cast<std::size_t>(move->second);
        } else if (!allowed[i] || distance(from, i, to, i) != 0) {
            target = static_cast<std::size_t>(
                nearest_entry(to, from[3 * i], from[3 * i + 1], from[3 * i + 2], allowed));
        }
        plan[i] = {static_cast<std::uint8_t>(target), distance(from, i, to, target)};
    }
    return plan;
}

}  // namespace interchange
