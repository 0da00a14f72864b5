// The file services of the drives kept in memory (the scratch drive T:, and drive C: of a private
// PC): one directory, the root, whose files are memory files opened under the same file numbers,
// modes and errors as host files.
#include <algorithm>

#include "platform/dos/dir_listing.hpp"
#include "platform/dos/dos_drive.hpp"
#include "platform/dos/dos_host_file.hpp"
#include "platform/dos/dos_open_file.hpp"
#include "platform/dos/memory_area.hpp"
#include "platform/pc/run_time_error.hpp"

namespace platform {

namespace {

// What a memory directory holds: its free space as a listing shows it.
constexpr std::int64_t kMemoryBytesFree = std::int64_t{64} * 1024 * 1024;

struct MemoryPath {
    char letter = 'C';
    std::vector<std::string> parts;  // below the root, "." and ".." applied, in upper case
};

// "C:\NAME", "NAME", "\NAME", ".\NAME", "T:\NAME": a memory directory is its drive's only one,
// so a path is taken from its root.
MemoryPath parse_memory_path(std::string_view path) {
    MemoryPath parsed;
    if (path.size() >= 2 && path[1] == ':') {
        parsed.letter = static_cast<char>(path[0] & ~0x20);
        path.remove_prefix(2);
    }
    if (!path.empty() && path.front() == '\\') path.remove_prefix(1);
    while (!path.empty()) {
        const std::size_t separator = path.find('\\');
        std::string part = dos_upper(path.substr(0, separator));
        if (part.empty() || part.find('\0') != std::string::npos ||
            part.find('/') != std::string::npos)
            raise(ErrorCode::PathNotFound, std::string(path));
        if (part.size() > 1 && part != ".." && part.back() == '.') part.pop_back();
        if (part == "..") {
            if (parsed.parts.empty()) raise(ErrorCode::PathNotFound, std::string(path));
            parsed.parts.pop_back();
        } else if (part != ".") {
            parsed.parts.push_back(std::move(part));
        }
        if (separator == std::string_view::npos) break;
        path.remove_prefix(separator + 1);
    }
    return parsed;
}

// The drive letter of a path, 'C' when it has none.
char letter_of(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' ? static_cast<char>(path[0] & ~0x20) : 'C';
}

}  // namespace

void Drive::keep_files_in_memory() {
    memory_ = std::make_unique<MemoryArea>();
    current_.clear();
    current_aliases_.clear();
    start_components_.clear();
}

std::optional<Drive::MemoryDirectory> Drive::memory_directory(std::string_view dos_path) const {
    const char letter = letter_of(dos_path);
    MemoryArea* area = letter == kScratchLetter ? scratch_memory_.get()
                       : letter == 'C'          ? memory_.get()
                                                : nullptr;
    if (area == nullptr) return std::nullopt;
    try {
        return MemoryDirectory{area, letter, parse_memory_path(dos_path).parts.empty()};
    } catch (const RunTimeError&) {
        return MemoryDirectory{area, letter, false};
    }
}

std::optional<Drive::MemoryEntry> Drive::memory_entry(std::string_view dos_path) const {
    const auto directory = memory_directory(dos_path);
    if (!directory) return std::nullopt;
    MemoryPath parsed = parse_memory_path(dos_path);
    // No directory below the root: a path through one names nothing.
    if (parsed.parts.size() != 1) raise(ErrorCode::PathNotFound, std::string(dos_path));
    return MemoryEntry{directory->area, std::move(parsed.parts.front())};
}

void Drive::memory_open(const MemoryEntry& entry, FileNumber number, Mode mode, Missing missing) {
    check_free(number);
    const std::string& name = entry.name;
    auto open = std::make_unique<OpenFile>();
    open->mode = mode;
    MemoryBytes bytes;
    if (mode == Mode::Replacing) {
        if (!is_short_name(name)) raise(ErrorCode::PathNotFound, name);
        bytes = MemoryArea::make_file();
        open->memory_area = entry.area;
        open->memory_target = name;
        open->memory_bytes = bytes;
    } else {
        bytes = entry.area->open(name);
        if (!bytes) {
            if (missing == Missing::Fail) raise(ErrorCode::FileNotFound, name);
            if (!is_short_name(name)) raise(ErrorCode::PathNotFound, name);
            bytes = MemoryArea::make_file();
            entry.area->place(name, bytes);
        }
    }
    open->host = std::make_unique<HostFile>(std::move(bytes), mode != Mode::Input, name);
    add_file(number, std::move(open));
}

ListingContents Drive::memory_list(const MemoryDirectory& directory,
                                   std::string_view pattern) const {
    const std::string upper_pattern = dos_upper(pattern.empty() ? "*.*" : pattern);
    ListingContents contents;
    contents.directory = std::string(1, directory.letter) + ":\\";
    contents.bytes_free = kMemoryBytesFree;
    for (const std::string& name : directory.area->names()) {
        if (matches_pattern(name, upper_pattern))
            contents.entries.push_back({name, false, directory.area->size_of(name), 0});
    }
    return contents;  // the names are in order already
}

}  // namespace platform
