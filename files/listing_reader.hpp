// Reading one line of the command interpreter's directory listing: the " Directory of" path and the
// file and directory entries the selector shows. Pure text work, so it can be tested on any line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace files {

// The path of a " Directory of" line: the text after the line's first 13 characters, leading
// blanks removed. Empty when the line holds no " Directory of".
std::optional<std::string> directory_of(std::string_view line);

// current_dir_path from a listed path: a backslash appended unless the path is exactly 3
// characters long ("C:\" stays as it is), so it always ends in one.
std::string selector_dir_path(std::string_view listed_path);

// What one listing line gives the selector. Both entries can come from one line: a directory
// whose extension is the wanted one.
struct ListingLine {
    std::optional<std::string> directory_path;  // from a " Directory of" line, as selector_dir_path
    std::optional<std::string> file_entry;      // e.g. "FOO.PRC"
    std::optional<std::string> directory_entry;  // 17 characters, e.g. "GAME.       <DIR>"
};

// `wanted_extension` is upper case, as the selector keeps it.
ListingLine read_listing_line(std::string_view line, std::string_view wanted_extension);

}  // namespace files
