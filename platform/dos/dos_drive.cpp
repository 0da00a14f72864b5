// The drive's paths: parsing DOS paths, walking them through the 8.3 aliases of each host
// directory, the current directory, and the entries a listing shows.
#include "platform/dos/dos_drive.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "platform/dos/dos_host_file.hpp"
#include "platform/dos/dos_open_file.hpp"
#include "platform/dos/host_files_replacement.hpp"
#include "platform/dos/memory_area.hpp"
#include "platform/pc/run_time_error.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

// The purely textual split of a DOS path; no directory is looked at here. "C:\A\B" gives letter C,
// rooted, and parts A and B; "D:X" gives letter D, not rooted, and one part X. Parts keep their
// case, and "." and ".." stay in as ordinary parts for the resolver to interpret.
struct ParsedPath {
    std::optional<char> letter;
    bool rooted = false;
    std::vector<std::string> parts;
    // Set only when a backslash follows a component: "A\" sets it, while "C:\" is rooted with no
    // parts and leaves it false.
    bool trailing_separator = false;
};

// "C:\A\B", "\A", "A\B", "..\A": only the backslash separates; an empty component is refused.
ParsedPath parse_dos_path(std::string_view path) {
    ParsedPath parsed;
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
        // Clearing bit 0x20 turns an ASCII lower-case letter into upper case: 'c' (0x63) becomes
        // 'C' (0x43).
        parsed.letter = static_cast<char>(path[0] & ~0x20);
        path.remove_prefix(2);
    }
    if (!path.empty() && path.front() == '\\') {
        parsed.rooted = true;
        path.remove_prefix(1);
    }
    // Each round takes the text up to the next backslash. With "A\\B" the second round starts on a
    // backslash, so its part is empty and raises. With "A\" the rest is empty after the first
    // round, so the loop ends and one trailing backslash is accepted.
    while (!path.empty()) {
        const std::size_t separator = path.find('\\');
        const std::string_view part = path.substr(0, separator);
        // On the host '/' separates directories and NUL ends a C string, so neither may pass
        // inside a single component.
        if (part.empty() || part.find('\0') != std::string_view::npos ||
            part.find('/') != std::string_view::npos)
            raise(ErrorCode::PathNotFound, std::string(path));
        parsed.parts.emplace_back(part);
        if (separator == std::string_view::npos) break;
        path.remove_prefix(separator + 1);
        if (path.empty()) parsed.trailing_separator = true;
    }
    return parsed;
}

// The component as an alias is compared: upper case, a trailing dot dropped ("GAME." is GAME).
std::string normalised(std::string_view part) {
    std::string upper = dos_upper(part);
    // Only one dot is dropped, so "A.." becomes "A."; "." and ".." must survive whole because
    // resolve_directory compares against them.
    if (upper != "." && upper != ".." && upper.size() > 1 && upper.back() == '.') upper.pop_back();
    return upper;
}

}  // namespace

Drive::Drive(const fs::path& root, const fs::path& start_dir, const fs::path& data_dir)
    : root_(fs::weakly_canonical(root)),
      host_root_(root),
      data_dir_(data_dir),
      scratch_memory_(std::make_unique<MemoryArea>()) {
    // The start directory is made canonical like root_, because the comparison below is purely
    // lexical and would misjudge paths that still hold links or "..".
    const fs::path start = fs::weakly_canonical(start_dir);
    const fs::path inside = start.lexically_relative(root_);
    // For a root /r, a start of /r/a/b gives "a/b", a start of /x gives a path beginning with
    // "..", and a start equal to the root gives ".", which the loop below skips so that no
    // components are left.
    if (inside.empty() || *inside.begin() == "..")
        throw std::invalid_argument("start directory " + start.string() +
                                    " is not inside the drive root " + root_.string());
    for (const fs::path& part : inside) {
        if (part != "." && !part.empty()) start_components_.push_back(part.string());
    }
    current_ = start_components_;
    // No aliases are remembered until change_directory succeeds; dos_path_of checks the size of
    // this list before it indexes it.
    current_aliases_.clear();
}

Drive::~Drive() {
    discard_open_files();
}

fs::path Drive::area_root(AreaKind area) {
    switch (area) {
        case AreaKind::Data:
            return data_dir_;
        case AreaKind::Drive:
            break;
    }
    return root_;
}

fs::path Drive::host_directory(const Location& location) {
    fs::path path = area_root(location.area);
    for (const std::string& part : location.components) path /= part;
    return path;
}

// Gives the next component on the way from this location to the start directory, or an empty
// string when the location is not a proper ancestor of it. With a start directory of A\B, the root
// gives "A", A gives "B", and A\B gives nothing.
std::string Drive::pinned_child(const Location& location) const {
    const auto& parts = location.components;
    // The size test comes first because it keeps both the std::equal range and the index in the
    // return inside start_components_.
    if (location.area != AreaKind::Drive || parts.size() >= start_components_.size()) return {};
    if (!std::equal(parts.begin(), parts.end(), start_components_.begin())) return {};
    return start_components_[parts.size()];
}

const HostRoot& Drive::root_of(AreaKind area) const {
    return area == AreaKind::Drive ? host_root_ : whole_host();
}

// Looks up the alias table of one host directory. The result may be null, which callers must treat
// as a directory with no visible names. Only drive C: gets the confinement check, and only while
// its root is confined.
const DirectoryNames* Drive::names_of(const Location& location) {
    const fs::path directory = host_directory(location);
    struct stat st {};
    // A directory reached through a link that leads out of the root has no entries to show.
    if (location.area == AreaKind::Drive && host_root_.confined() &&
        !(host_root_.stat(directory, st) && S_ISDIR(st.st_mode)))
        return nullptr;
    return names_.names(directory, pinned_child(location));
}

// Builds the DOS spelling of a location from its host names. An alias has meaning only within its
// own directory, so the prefix grows one component at a time: for a, b it looks up a in the root,
// then b in a. The root itself gives "C:\", with its backslash.
std::string Drive::dos_path_of(const Location& location) {
    const char letter = location.area == AreaKind::Data ? kDataLetter : 'C';
    std::string path = std::string(1, letter) + ":\\";
    Location prefix{location.area, {}};
    for (std::size_t i = 0; i < location.components.size(); ++i) {
        const std::string& part = location.components[i];
        const DirectoryNames* names = names_of(prefix);
        const ShortName* entry = names != nullptr ? names->by_host_name(part) : nullptr;
        std::string alias;
        if (entry != nullptr) {
            alias = entry->alias;
        } else if (location.area == AreaKind::Drive && i < current_aliases_.size() &&
                   i < current_.size() && current_[i] == part) {
            alias = current_aliases_[i];  // gone or unreadable since: the name it had
        } else {
            // Last resort when neither the listing nor the remembered aliases know the component:
            // the host name in upper case, which need not be a valid 8.3 name.
            alias = dos_upper(part);
        }
        if (i > 0) path += '\\';
        path += alias;
        prefix.components.push_back(part);
    }
    return path;
}

std::string Drive::dos_path_of(const Location& location, const std::string& alias) {
    std::string path = dos_path_of(location);
    // Only a root path already ends in a backslash: "C:\" takes the alias directly, while "C:\A"
    // needs a separator first.
    if (path.back() != '\\') path += '\\';
    return path + alias;
}

// Turns a DOS path into host names by matching each component against the aliases of the directory
// reached so far. Every component must exist and be a directory. An empty path or a bare "C:"
// gives the current directory. The location is a local value, so a failure midway changes nothing
// in the drive.
Drive::Location Drive::resolve_directory(std::string_view dos_path) {
    const ParsedPath parsed = parse_dos_path(dos_path);
    Location location;
    // Without a data folder this test fails for D: as well, and the next branch then refuses it
    // like any other unknown letter.
    if (parsed.letter && *parsed.letter == kDataLetter && !data_dir_.empty()) {
        location.area = AreaKind::Data;
    } else if (parsed.letter && *parsed.letter != 'C') {
        raise(ErrorCode::PathNotFound, std::string(dos_path));
    }
    // The data drive has no current directory, so "D:X" and "D:\X" both start from its root.
    if (location.area == AreaKind::Drive && !parsed.rooted) location.components = current_;
    for (const std::string& part : parsed.parts) {
        const std::string name = normalised(part);
        if (name == ".") continue;
        if (name == "..") {
            // Going above the root is an error, not a step that stays at the root; from C:\A,
            // "..\.." raises at the second "..".
            if (location.components.empty()) raise(ErrorCode::PathNotFound, std::string(dos_path));
            location.components.pop_back();
            continue;
        }
        const DirectoryNames* names = names_of(location);
        const ShortName* entry = names != nullptr ? names->by_alias(name) : nullptr;
        struct stat st {};
        // The stat goes through the area's root, so a link on drive C: counts only if its target
        // is reached within that root. A plain file used as a directory fails in the same way as a
        // missing name.
        if (entry == nullptr ||
            !root_of(location.area).stat(host_directory(location) / entry->host_name, st) ||
            !S_ISDIR(st.st_mode))
            raise(ErrorCode::PathNotFound, std::string(dos_path));
        // The host's own spelling is stored, not the alias, because host_directory joins these
        // components into a real path.
        location.components.push_back(entry->host_name);
    }
    return location;
}

// Splits off the last component and resolves the rest, which must exist. The last component may be
// missing; host_name is then left unset and the caller decides whether that is an error. "C:\A\F"
// splits into "C:\A\" and "F", "C:F" into "C:" and "F", and a bare "F" uses the current directory.
Drive::Entry Drive::resolve_entry(std::string_view dos_path) {
    const std::size_t separator = dos_path.rfind('\\');
    std::string_view directory, last = dos_path;
    if (separator != std::string_view::npos) {
        // The backslash stays with the directory part: for "\F" that leaves "\", the root, whereas
        // an empty string would mean the current directory.
        directory = dos_path.substr(0, separator + 1);
        last = dos_path.substr(separator + 1);
    } else if (dos_path.size() >= 2 && dos_path[1] == ':') {
        directory = dos_path.substr(0, 2);
        last = dos_path.substr(2);
    }
    const std::string name = normalised(last);
    // The last component never passes through parse_dos_path here, so its '/' and NUL checks are
    // repeated. A path ending in a backslash has an empty last component and is refused too.
    if (name.empty() || name == "." || name == ".." || last.find('/') != std::string_view::npos ||
        last.find('\0') != std::string_view::npos)
        raise(ErrorCode::PathNotFound, std::string(dos_path));
    Entry entry;
    entry.parent = resolve_directory(directory);
    entry.written = std::string(last);
    // The written name keeps its case but loses the same single trailing dot as the lookup name,
    // so "Game." is created as "Game" and later found as GAME.
    if (entry.written.size() > 1 && entry.written.back() == '.') entry.written.pop_back();
    const DirectoryNames* names = names_of(entry.parent);
    if (names != nullptr) {
        if (const ShortName* found = names->by_alias(name)) entry.host_name = found->host_name;
    }
    return entry;
}

// Chooses the host path for a name that has no entry yet; it creates nothing. The written name
// must be a valid 8.3 name once it is in upper case.
fs::path Drive::target_of_new_file(const Entry& entry) {
    if (!is_short_name(dos_upper(entry.written))) raise(ErrorCode::PathNotFound, entry.written);
    const fs::path directory = host_directory(entry.parent);
    fs::path as_written = directory / cp437_to_host_name(entry.written);
    const DirectoryNames* names = names_of(entry.parent);
    if (entry.parent.area != AreaKind::Drive || names == nullptr) return as_written;
    fs::path beside = directory / host_name_for_new_file(*names, entry.written);
    struct stat st {};
    // lstat looks at the name itself, so even a link whose target is gone counts as taken.
    if (::lstat(beside.c_str(), &st) == 0) return as_written;  // taken by a name DOS cannot see
    return beside;
}

// Judges by area alone; the host's own permissions show up only when a file is opened or changed.
void Drive::check_writable_area(const Location& location) const {
    if (location.area == AreaKind::Data) raise(ErrorCode::PathFileAccessError, "read-only drive");
}

std::string Drive::current_directory() {
    return dos_path_of(Location{AreaKind::Drive, current_});
}

bool Drive::change_directory(std::string_view dos_path) {
    if (const auto directory = memory_directory(dos_path))
        return directory->letter == 'C' && directory->root;  // the one directory
    try {
        const ParsedPath parsed = parse_dos_path(dos_path);
        // Another letter is refused before resolving, because a D: path could resolve to a data
        // location whose components would then be stored as if they lay on drive C:.
        if (parsed.letter && *parsed.letter != 'C') return false;
        Location location = resolve_directory(dos_path);
        current_ = location.components;
        // Rebuilt so that entry i is the alias of current_[i]. dos_path_of pairs the two lists by
        // index and falls back on these names when a directory has since vanished.
        current_aliases_.clear();
        Location prefix{AreaKind::Drive, {}};
        for (const std::string& part : current_) {
            const DirectoryNames* names = names_of(prefix);
            const ShortName* entry = names != nullptr ? names->by_host_name(part) : nullptr;
            current_aliases_.push_back(entry != nullptr ? entry->alias : dos_upper(part));
            prefix.components.push_back(part);
        }
        return true;
    } catch (const RunTimeError& error) {
        rethrow_if_machine_fault(error);
        return false;
    }
}

fs::path Drive::host_path_of(std::string_view dos_path) {
    if (memory_directory(dos_path)) raise(ErrorCode::PathFileAccessError, "a drive in memory");
    const ParsedPath parsed = parse_dos_path(dos_path);
    // These forms name a directory, and resolve_entry would refuse them: "C:\", "C:\A\" and, just
    // below, "A\..". A plain "C:\A" goes on to resolve_entry and may turn out to be a file or a
    // directory.
    if (parsed.parts.empty() || parsed.trailing_separator)
        return host_directory(resolve_directory(dos_path));
    const std::string last = normalised(parsed.parts.back());
    if (last == "." || last == "..") return host_directory(resolve_directory(dos_path));
    const Entry entry = resolve_entry(dos_path);
    if (entry.host_name) return host_directory(entry.parent) / *entry.host_name;
    // For a name that does not exist the answer is the path where a new file would be put, so a
    // returned path does not prove that a file is there.
    return target_of_new_file(entry);
}

// The reverse of host_path_of. The host path is made canonical, so links are followed before it is
// compared with root_, and each component is then swapped for its alias.
std::optional<std::string> Drive::dos_path_of_host(const fs::path& host_path) {
    if (memory_) return std::nullopt;
    std::error_code ec;
    const fs::path full = fs::weakly_canonical(host_path, ec);
    if (ec) return std::nullopt;
    const fs::path inside = full.lexically_relative(root_);
    if (inside.empty() || *inside.begin() == "..") return std::nullopt;
    Location location{AreaKind::Drive, {}};
    std::string path = "C:\\";
    for (const fs::path& part : inside) {
        if (part.empty() || part == ".") continue;
        const DirectoryNames* names = names_of(location);
        const ShortName* entry = names != nullptr ? names->by_host_name(part.string()) : nullptr;
        // dos_path_of would make up a name here; this function gives up instead, so a returned
        // path consists only of aliases found in the listings.
        if (entry == nullptr) return std::nullopt;
        if (!location.components.empty()) path += '\\';
        path += entry->alias;
        location.components.push_back(part.string());
    }
    return path;
}

std::optional<HostEntry> Drive::host_entry(std::string_view dos_path) {
    if (memory_directory(dos_path) || memory_entry(dos_path)) return std::nullopt;
    try {
        const fs::path host = host_path_of(dos_path);
        struct stat st {};
        if (!root_of(AreaKind::Drive).stat(host, st)) return std::nullopt;
        HostEntry entry;
        entry.host_path = host.string();
        entry.directory = S_ISDIR(st.st_mode);
        entry.size = entry.directory ? 0 : static_cast<std::int64_t>(st.st_size);
        return entry;
    } catch (const RunTimeError& error) {
        if (error.code() == ErrorCode::OutOfMemory) throw;
        return std::nullopt;  // a name that leads nowhere on the host
    }
}

std::string Drive::scratch_path(std::string_view name) const {
    return std::string(1, kScratchLetter) + ":\\" + std::string(name);
}

std::string Drive::start_file_path() {
    if (start_file_.empty()) return {};
    const Location start{AreaKind::Drive, start_components_};
    // The lookup uses the start directory, not the current one, so a change of directory does not
    // alter the answer.
    const DirectoryNames* names = names_of(start);
    const ShortName* entry = names != nullptr ? names->by_host_name(start_file_) : nullptr;
    if (entry == nullptr) return {};  // a name the listing does not show (a hidden file)
    return dos_path_of(start, entry->alias);
}

std::string Drive::data_path(std::string_view name) const {
    if (data_dir_.empty()) return {};
    return std::string(1, kDataLetter) + ":\\" + std::string(name);
}

ListingContents Drive::list(std::string_view dos_directory, std::string_view pattern) {
    if (const auto directory = memory_directory(dos_directory)) {
        if (!directory->root) raise(ErrorCode::PathNotFound, std::string(dos_directory));
        return memory_list(*directory, pattern);
    }
    const Location location = resolve_directory(dos_directory);
    // Aliases are compared in upper case, so the pattern is raised to match them; an empty pattern
    // means every name.
    const std::string upper_pattern = dos_upper(pattern.empty() ? "*.*" : pattern);
    ListingContents contents;
    contents.directory = dos_path_of(location);
    const fs::path directory = host_directory(location);
    struct statvfs vfs {};
    // Both factors are widened before multiplying: 1000 available blocks of 4096 bytes give
    // 4096000. If statvfs fails, bytes_free keeps its initial value.
    if (::statvfs(directory.c_str(), &vfs) == 0)
        contents.bytes_free =
            static_cast<std::int64_t>(vfs.f_bavail) * static_cast<std::int64_t>(vfs.f_frsize);
    const DirectoryNames* names = names_of(location);
    if (names == nullptr) return contents;  // unreadable: no entries

    // The root has no "." or ".." entries. Below it they go straight into the result, and only if
    // the pattern matches them.
    if (!location.components.empty()) {
        const auto modified = [](const fs::path& path) {
            struct stat st {};
            return ::stat(path.c_str(), &st) == 0 ? st.st_mtim.tv_sec : std::time_t{0};
        };
        if (matches_pattern(".", upper_pattern))
            contents.entries.push_back({".", true, 0, modified(directory)});
        if (matches_pattern("..", upper_pattern))
            contents.entries.push_back({"..", true, 0, modified(directory.parent_path())});
    }
    // Collected apart from "." and ".." so that the sort below cannot move those two from the
    // front.
    std::vector<ListedEntry> entries;
    entries.reserve(names->entries().size());
    const HostRoot& root = root_of(location.area);
    // One descriptor serves every fstatat below. If it cannot be opened, each entry counts as not
    // found and the listing holds at most "." and "..".
    const int dir_fd = root.open(directory, O_PATH | O_DIRECTORY);
    for (const ShortName& name : names->entries()) {
        if (!matches_pattern(name.alias, upper_pattern)) continue;
        struct stat st {};
        // An entry of the directory itself is inside it; only a link is resolved, beneath the
        // root. Links that lead out of it, devices and pipes: not files of the drive.
        const bool found =
            dir_fd >= 0 &&
            ::fstatat(dir_fd, name.host_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            (!S_ISLNK(st.st_mode) || root.stat(directory / name.host_name, st));
        if (!found) continue;
        if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
        entries.push_back({name.alias, S_ISDIR(st.st_mode), S_ISDIR(st.st_mode) ? 0 : st.st_size,
                           st.st_mtim.tv_sec});
    }
    if (dir_fd >= 0) ::close(dir_fd);
    std::sort(entries.begin(), entries.end(), [](const ListedEntry& a, const ListedEntry& b) {
        // When exactly one of the two is a directory, that one comes first; otherwise the aliases
        // decide.
        if (a.is_directory != b.is_directory) return a.is_directory;
        return a.name < b.name;
    });
    contents.entries.insert(contents.entries.end(), std::make_move_iterator(entries.begin()),
                            std::make_move_iterator(entries.end()));
    return contents;
}

bool Drive::is_directory(std::string_view dos_path) {
    if (const auto directory = memory_directory(dos_path)) return directory->root;
    try {
        // The location is not needed; only whether resolving raises matters.
        resolve_directory(dos_path);
        return true;
    } catch (const RunTimeError& error) {
        rethrow_if_machine_fault(error);
        return false;
    }
}

// Compares what the paths lead to, not their text. A path that cannot be resolved raises here,
// unlike in is_directory, which answers false.
bool Drive::same_file(std::string_view a, std::string_view b) {
    struct stat sa {
    }, sb{};
    if (const auto entry_a = memory_entry(a)) {
        const auto entry_b = memory_entry(b);
        // Memory files match when directory and name are equal and the file exists. If b is not a
        // memory path, entry_b is empty and the comparison is false.
        return entry_a == entry_b && entry_a->area->contains(entry_a->name);
    }
    const Entry ea = resolve_entry(a);
    const Entry eb = resolve_entry(b);
    // A missing file is not the same as anything, not even when both paths are spelled alike.
    if (!ea.host_name || !eb.host_name) return false;
    // Device and inode together identify a host file, so two hard links, or a link and its target,
    // count as the same file.
    return root_of(ea.parent.area).stat(host_directory(ea.parent) / *ea.host_name, sa) &&
           root_of(eb.parent.area).stat(host_directory(eb.parent) / *eb.host_name, sb) &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace platform
