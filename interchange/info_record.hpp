// What info tells of a file: a record of named fields, in order, each a text, a number, a truth
// or a list of the pixels each palette entry has.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace interchange {

// The pixels of each entry a picture uses, in entry order (entry_pixels).
struct EntryPixelCount {
    int entry = 0;
    std::int64_t pixels = 0;
};
using EntryPixels = std::vector<EntryPixelCount>;
using InfoValue = std::variant<std::string, std::int64_t, bool, EntryPixels>;

struct InfoRecord {
    std::vector<std::pair<std::string, InfoValue>> fields;
    void add(const std::string& key, InfoValue value) {
        fields.emplace_back(key, std::move(value));
    }
};

}  // namespace interchange
