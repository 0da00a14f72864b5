// Host names and the 8.3 short names (aliases) the emulated DOS shows for them: code page 437
// conversion, DOS upper case, the ~N aliases of one directory, and a per-directory cache of them.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// The name in code page 437, or nothing when it is not valid UTF-8 or holds a control character
// or one the code page lacks.
std::optional<std::string> host_name_to_cp437(std::string_view host_name);
// UTF-8 of code page 437 text (a DOS name that becomes a host name).
std::string cp437_to_host_name(std::string_view dos_text);
// Upper case as DOS has it for code page 437: a..z and the accented letters with a capital.
std::string dos_upper(std::string_view text);
// A character DOS accepts in a name: A-Z, 0-9, 0x80 and up, and $#@()!%{}`~_-'&+^.
bool is_short_name_char(unsigned char c);
// An upper-case name DOS accepts as it stands: 1..8 characters, optionally a dot and 1..3 more.
bool is_short_name(std::string_view name);
// The part before the dot and the part after it ("" without a dot).
std::string_view short_name_base(std::string_view name);
std::string_view short_name_extension(std::string_view name);

struct ShortName {
    std::string host_name;
    std::string alias;
};

// Aliases of one directory's entries, sorted by host name. "." and "..", hidden (dot) names and
// names not expressible in code page 437 are left out, except `pinned` (a directory on the way to
// the start directory), which always gets a ~N alias. The same names give the same aliases every
// time. Entries sharing their host name up to the last dot share the number of their ~N alias,
// so "My Hill.prc" and "My Hill.cdt" become MYHILL~1.PRC and MYHILL~1.CDT.
std::vector<ShortName> make_short_names(std::vector<std::string> host_names,
                                        std::string_view pinned = {});

// The aliases of one host directory with look-up both ways.
class DirectoryNames {
  public:
    explicit DirectoryNames(std::vector<ShortName> names);
    const std::vector<ShortName>& entries() const { return names_; }
    // The entry whose alias equals `upper_alias`, or null.
    const ShortName* by_alias(std::string_view upper_alias) const;
    const ShortName* by_host_name(std::string_view host_name) const;

  private:
    std::vector<ShortName> names_;  // sorted by host name
    std::unordered_map<std::string, std::size_t> alias_index_;
};

// The host name a new file `dos_name` (a valid 8.3 name as the program wrote it) gets in a
// directory of these entries. Beside an entry whose alias has the same base, it takes that entry's
// host name up to its last dot and the new extension in the letter case of the entry's extension
// ("hill.prc": HILL.CDT becomes "hill.cdt"; "My Hill.pcx", alias MYHILL~1.PCX: MYHILL~1.DZV
// becomes "My Hill.dzv"). Otherwise it is the name exactly as written.
std::string host_name_for_new_file(const DirectoryNames& names, std::string_view dos_name);

// DirectoryNames per host directory, rebuilt when the directory changes. A directory modified
// within the last two seconds is read again on every use: its time stamp may be too coarse to show
// a change made in the same tick.
class ShortNameCache {
  public:
    // Null when the directory cannot be read.
    const DirectoryNames* names(const std::filesystem::path& directory, std::string_view pinned);
    void forget(const std::filesystem::path& directory);
    void forget_all() { cache_.clear(); }
    // On: only its owner changes the directories (a private drive, which tells of each change
    // with forget()), so a listing is used again even when the directory changed too recently
    // for its time stamp to tell a later change apart.
    void set_private(bool on) { private_ = on; }

  private:
    struct Entry {
        std::uint64_t device = 0, inode = 0;
        std::int64_t mtime_ns = 0;
        std::int64_t built_ns = 0;
        std::string pinned;
        std::vector<std::string> host_names;  // sorted, as read
        DirectoryNames names{{}};
    };
    std::unordered_map<std::string, Entry> cache_;
    bool private_ = false;
};

// Host names of the entries of a directory ("." and ".." left out), or nothing when it may not
// be read or is gone. A failure of the device ("Device I/O error", ...) is raised.
std::optional<std::vector<std::string>> read_host_directory(const std::filesystem::path& directory);

}  // namespace platform
