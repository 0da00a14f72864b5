// Reading one line of the directory listing into the selector's path and entries.
#include "files/listing_reader.hpp"

namespace files {

namespace {

constexpr std::string_view kDirectoryMark = " Directory of";
constexpr std::string_view kDirMarker = "<DIR>";

// Characters `first`..`first + count - 1` (counted from 1) of a line; shorter at its end.
std::string_view columns(std::string_view line, std::size_t first, std::size_t count) {
    if (line.size() < first) return {};
    return line.substr(first - 1, count);
}

// The listed name: columns 1..8 without their trailing blanks.
std::string listed_name(std::string_view line) {
    std::string_view name = columns(line, 1, 8);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return std::string(name);
}

bool names_wanted_extension(std::string_view line, std::string_view wanted_extension) {
    std::string needle = " ";
    needle += wanted_extension;
    return line.find(needle) != std::string_view::npos;
}

}  // namespace

std::optional<std::string> directory_of(std::string_view line) {
    if (line.find(kDirectoryMark) == std::string_view::npos) return std::nullopt;
    std::string_view path = line.substr(kDirectoryMark.size());
    while (!path.empty() && path.front() == ' ') path.remove_prefix(1);
    return std::string(path);
}

std::string selector_dir_path(std::string_view listed_path) {
    std::string path(listed_path);
    if (path.size() != 3) path += '\\';
    return path;
}

ListingLine read_listing_line(std::string_view line, std::string_view wanted_extension) {
    ListingLine result;
    if (auto path = directory_of(line)) result.directory_path = selector_dir_path(*path);
    if (names_wanted_extension(line, wanted_extension)) {
        result.file_entry = listed_name(line) + "." + std::string(columns(line, 10, 3));
    }
    if (!line.empty() && line.front() != '.' && line.find(kDirMarker) != std::string_view::npos) {
        std::string field = listed_name(line) + "." + std::string(columns(line, 10, 3)) + "       ";
        result.directory_entry = field.substr(0, 12) + std::string(kDirMarker);
    }
    return result;
}

}  // namespace files
