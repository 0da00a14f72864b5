// Entry ranges as text.
#include "interchange/entry_ranges.hpp"

#include <charconv>
#include <string_view>

namespace interchange {

namespace {

std::optional<std::size_t> entry_of(std::string_view text) {
    std::size_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || value > 255) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<EntrySet> parse_entry_ranges(const std::string& text) {
    EntrySet entries;
    std::string_view rest = text;
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view part = rest.substr(0, comma);
        const std::size_t dash = part.find('-');
        const auto first = entry_of(part.substr(0, dash));
        const auto last = dash == std::string_view::npos ? first : entry_of(part.substr(dash + 1));
        if (!first || !last || *last < *first) return std::nullopt;
        for (std::size_t e = *first; e <= *last; ++e) entries.set(e);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return entries;
}

std::vector<std::pair<std::size_t, std::size_t>> entry_ranges(const EntrySet& entries) {
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for (std::size_t e = 0; e < entries.size(); ++e) {
        if (!entries[e]) continue;
        std::size_t last = e;
        while (last + 1 < entries.size() && entries[last + 1]) ++last;
        ranges.emplace_back(e, last);
        e = last;
    }
    return ranges;
}

std::string entry_ranges_text(const EntrySet& entries) {
    std::string out;
    for (const auto& [first, last] : entry_ranges(entries)) {
        if (!out.empty()) out += ',';
        out += std::to_string(first);
        if (last > first) out += "-" + std::to_string(last);
    }
    return out.empty() ? "none" : out;
}

}  // namespace interchange
