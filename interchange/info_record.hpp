// What info tells of a file, and what the other commands that tell things report: a record of
// named fields, in order, each a text, a number, a truth, a list of the pixels each palette entry
// has, or a list of records.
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
struct InfoRecord;
// Records as one field's value: the files of a command, the entries of a palette.
struct InfoList {
    std::vector<InfoRecord> items;
};
using InfoValue = std::variant<std::string, std::int64_t, bool, EntryPixels, InfoList>;

struct InfoRecord {
    std::vector<std::pair<std::string, InfoValue>> fields;
    void add(const std::string& key, InfoValue value) {
        fields.emplace_back(key, std::move(value));
    }
};

}  // namespace interchange
