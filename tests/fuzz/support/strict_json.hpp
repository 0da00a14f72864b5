// A strict JSON reader for the fuzz targets, independent of the program's writer: RFC 8259
// exactly, text in valid UTF-8, and no escape that leaves a lone surrogate (which strict parsers
// refuse). It reads a whole document into a tree, or tells that the text is not strict JSON.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzing {

struct JsonValue {
    enum class Kind { Null, Boolean, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    std::string text;                // String: the decoded text (UTF-8); Number: as written
    std::vector<JsonValue> items;    // Array: the items; Object: the members' values
    std::vector<std::string> names;  // Object: the members' names, in order

    // The member of that name in an object, or nothing.
    const JsonValue* member(std::string_view name) const;
};

// The document, or nothing when `text` is not strict JSON.
std::optional<JsonValue> parse_strict_json(std::string_view text);
// Whether `text` is valid UTF-8 (RFC 3629).
bool is_strict_utf8(std::string_view text);

}  // namespace fuzzing
