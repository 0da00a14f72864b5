// Text of the emulated `dir` listing and DOS wildcard matching.
#include "platform/dos/dir_listing.hpp"

#include <cstdio>
#include <string>

#include "platform/dos/dos_names.hpp"

namespace platform {

namespace {

constexpr const char* kLineEnd = "\r\n";

// Text longer than the width is kept whole, so it pushes the later columns right rather than
// losing characters.
std::string padded(std::string_view text, std::size_t width) {
    std::string out(text);
    if (out.size() < width) out.append(width - out.size(), ' ');
    return out;
}

std::string right_aligned(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// MM-DD-YY and the time as HH:MMa / HH:MMp, in the host's local time.
std::string date_and_time(std::time_t when) {
    // A time that cannot be converted falls back to all-zero fields, which print as "01-00-00
    // 12:00a".
    std::tm t{};
    if (::localtime_r(&when, &t) == nullptr) t = std::tm{};
    // Hours 0 and 12 both show as 12, and 13 shows as 1; the letter after the minutes tells the
    // halves of the day apart.
    const int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
    std::string out(32, '\0');
    const int n =
        std::snprintf(out.data(), out.size(), "%02d-%02d-%02d  %2d:%02d%c", t.tm_mon + 1, t.tm_mday,
                      t.tm_year % 100, hour12, t.tm_min, t.tm_hour < 12 ? 'a' : 'p');
    // Cuts the buffer to the characters written, so no NUL bytes get into the listing.
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
}

// One field of a pattern against one field of a name: '?' takes any character or none, '*' the
// rest of the field.
bool field_matches(std::string_view name, std::string_view pattern) {
    // `i` counts the characters of the name used so far. "HILL?" matches "HILL" and "HILL1", but
    // not "HILL12", where one character is left over at the end.
    std::size_t i = 0;
    for (const char p : pattern) {
        if (p == '*') return true;
        if (p == '?') {
            if (i < name.size()) ++i;
            continue;
        }
        if (i >= name.size() || name[i] != p) return false;
        ++i;
    }
    return i == name.size();
}

}  // namespace

std::string format_entry(const ListedEntry& entry) {
    std::string base, extension;
    // These two consist only of dots, so they skip the split into base and extension and stand
    // whole in the first column.
    if (entry.name == "." || entry.name == "..") {
        base = entry.name;
    } else {
        base = std::string(short_name_base(entry.name));
        extension = std::string(short_name_extension(entry.name));
    }
    std::string line = padded(base, 8) + " " + padded(extension, 3) + " ";
    line +=
        entry.is_directory ? padded("<DIR>", 10) : right_aligned(std::to_string(entry.size), 10);
    return line + " " + date_and_time(entry.modified);
}

std::string format_listing(const ListingContents& contents) {
    std::string out;
    out += std::string(" Volume in drive C has no label") + kLineEnd;
    out += std::string(" Volume Serial Number is 1987-0425") + kLineEnd;
    out += " Directory of " + contents.directory + kLineEnd;
    out += kLineEnd;
    int files = 0, directories = 0;
    std::int64_t bytes = 0;
    for (const ListedEntry& entry : contents.entries) {
        out += format_entry(entry) + kLineEnd;
        if (entry.is_directory) {
            ++directories;
        } else {
            ++files;
            // Only files add to the byte total; directories are just counted.
            bytes += entry.size;
        }
    }
    out += "      " + std::to_string(files) + " file(s)     " + std::to_string(bytes) + " bytes" +
           kLineEnd;
    out += "      " + std::to_string(directories) + " dir(s)  " +
           std::to_string(contents.bytes_free) + " bytes free" + kLineEnd;
    return out;
}

bool matches_pattern(std::string_view name, std::string_view pattern) {
    // As `dir` has it, a pattern without a dot takes any extension.
    const std::size_t dot = pattern.find('.');
    const std::string_view pattern_base = pattern.substr(0, dot);
    // A pattern that ends in a dot has an empty extension and so matches only names without one,
    // whereas "HILL" also matches "HILL.PRC".
    const std::string_view pattern_extension =
        dot == std::string_view::npos ? std::string_view("*") : pattern.substr(dot + 1);
    // The two dot entries appear only when both parts are a bare "*", as in "*.*" or "*"; a
    // pattern such as "*.QZ" leaves them out.
    if (name == "." || name == "..") return pattern_base == "*" && pattern_extension == "*";
    return field_matches(short_name_base(name), pattern_base) &&
           field_matches(short_name_extension(name), pattern_extension);
}

}  // namespace platform
