// The file services of drive C: when its files are kept in memory: one directory, the root, whose
// files are memory files opened under the same file numbers, modes and errors as host files.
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
constexpr std::int64_t kMemoryBytesFree = 64 * 1024 * 1024;

struct MemoryPath {
    bool other_drive = false;        // T: or D:, which stay on the host
    std::vector<std::string> parts;  // below the root, "." and ".." applied, in upper case
};

// "C:\NAME", "NAME", "\NAME", ".\NAME": the current directory is always the root.
MemoryPath parse_memory_path(std::string_view path) {
    MemoryPath parsed;
    if (path.size() >= 2 && path[1] == ':') {
        const char letter = static_cast<char>(path[0] & ~0x20);
        if (letter == Drive::kScratchLetter || letter == Drive::kDataLetter) {
            parsed.other_drive = true;
            return parsed;
        }
        if (letter != 'C') raise(ErrorCode::PathNotFound, std::string(path));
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

}  // namespace

void Drive::keep_files_in_memory() {
    memory_ = std::make_unique<MemoryArea>();
    current_.clear();
    current_aliases_.clear();
    start_components_.clear();
}

std::optional<std::string> Drive::memory_name(std::string_view dos_path) const {
    if (!memory_) return std::nullopt;
    MemoryPath parsed = parse_memory_path(dos_path);
    if (parsed.other_drive) return std::nullopt;
    // No directory below the root: a path through one names nothing.
    if (parsed.parts.size() != 1) raise(ErrorCode::PathNotFound, std::string(dos_path));
    return std::move(parsed.parts.front());
}

std::optional<bool> Drive::memory_directory(std::string_view dos_path) const {
    if (!memory_) return std::nullopt;
    try {
        const MemoryPath parsed = parse_memory_path(dos_path);
        if (parsed.other_drive) return std::nullopt;
        return parsed.parts.empty();
    } catch (const RunTimeError&) {
        return false;
    }
}

void Drive::memory_open(const std::string& name, FileNumber number, Mode mode, Missing missing) {
    check_free(number);
    auto open = std::make_unique<OpenFile>();
    open->mode = mode;
    int fd = -1;
    if (mode == Mode::Replacing) {
        if (!is_short_name(name)) raise(ErrorCode::PathNotFound, name);
        fd = MemoryArea::make_file(name);
        open->memory_target = name;
    } else {
        fd = memory_->open(name);
        if (fd < 0) {
            if (missing == Missing::Fail) raise(ErrorCode::FileNotFound, name);
            if (!is_short_name(name)) raise(ErrorCode::PathNotFound, name);
            fd = MemoryArea::make_file(name);
            try {
                memory_->place(name, fd);
            } catch (...) {
                HostFile closing(fd, false, name);
                throw;
            }
        }
    }
    open->host = std::make_unique<HostFile>(fd, mode != Mode::Input, "C:\\" + name);
    add_file(number, std::move(open));
}

ListingContents Drive::memory_list(std::string_view pattern) const {
    const std::string upper_pattern = dos_upper(pattern.empty() ? "*.*" : pattern);
    ListingContents contents;
    contents.directory = "C:\\";
    contents.bytes_free = kMemoryBytesFree;
    for (const std::string& name : memory_->names()) {
        if (matches_pattern(name, upper_pattern))
            contents.entries.push_back({name, false, memory_->size_of(name), 0});
    }
    return contents;  // the names are in order already
}

}  // namespace platform
