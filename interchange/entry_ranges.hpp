// Sets of palette entries as a modder writes them: ranges and single entries joined by commas
// ("0-15,255"), and the same form for a set the commands report ("17-31,200-254"). Pure.
#pragma once

#include <bitset>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace interchange {

using EntrySet = std::bitset<256>;

// The entries of "0-15,255"; nothing when the text is not of that form (an entry above 255, a
// range that runs backwards, an empty part).
std::optional<EntrySet> parse_entry_ranges(const std::string& text);
// The first and last entry of each run of entries in the set, in order.
std::vector<std::pair<std::size_t, std::size_t>> entry_ranges(const EntrySet& entries);
// The set as ranges in order, "17-31,200-254" ("none" for an empty set).
std::string entry_ranges_text(const EntrySet& entries);

}  // namespace interchange
