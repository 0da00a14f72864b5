// The text of a `dir` listing as the emulated command interpreter writes it, and DOS wildcard
// matching of 8.3 names. Lines end in CR LF:
//
//  Volume in drive C has no label
//  Volume Serial Number is 1987-0425
//  Directory of C:\GAME
//
// .            <DIR>     12-22-26   9:05a
// ..           <DIR>     12-22-26   9:05a
// SUB          <DIR>     12-22-26   9:05a
// HILL     PRC        768 12-22-26   1:30p
//       1 file(s)     768 bytes
//       3 dir(s)  52428800 bytes free
//
// Headings and totals hold only digits and words that cannot pass for a file extension.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ListedEntry {
    std::string name;  // the 8.3 alias, or "." / ".."
    bool is_directory = false;
    std::int64_t size = 0;
    std::time_t modified = 0;
};

struct ListingContents {
    std::string directory;             // "C:\" or "C:\GAME"
    std::vector<ListedEntry> entries;  // in the order listed, "." and ".." first
    std::int64_t bytes_free = 0;
};

// The listing's text.
std::string format_listing(const ListingContents& contents);
// One entry line without its line end.
std::string format_entry(const ListedEntry& entry);
// Whether an 8.3 name matches a DOS pattern such as "*.QZ" or "HILL?.*" (upper case); a
// pattern without a dot takes any extension.
bool matches_pattern(std::string_view name, std::string_view pattern);

}  // namespace platform
