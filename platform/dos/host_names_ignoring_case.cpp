// Host names apart from case: a directory's listing, read once into a table whose hash and
// comparison ignore the case of ASCII letters, answers which entries a name stands for.
#include <dirent.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/dos/host_files.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// FNV-1a over the name in upper case.
std::uint64_t case_free_hash(std::string_view name) {
    std::uint64_t hash = 14695981039346656037u;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(upper(c));
        hash *= 1099511628211u;
    }
    return hash;
}

bool equal_apart_from_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return upper(x) == upper(y); });
}

bool entry_exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

fs::path directory_key(const fs::path& directory) {
    return directory.empty() ? fs::path(".") : directory;
}

}  // namespace

// The entries of one directory, their names kept one after the other in one block, found by an
// open-addressing table of their case-free hashes: a folder of a hundred thousand files is read
// without an allocation for each.
class HostNamesIgnoringCase::Listing {
  public:
    explicit Listing(const fs::path& directory) : directory_(directory) {
        DIR* dir = ::opendir(directory.c_str());
        if (dir != nullptr) {
            while (const dirent* entry = ::readdir(dir)) {
                const std::string_view name = entry->d_name;
                if (name != "." && name != "..") append(name, entry->d_type);
            }
            ::closedir(dir);
        }
        index_all();
    }

    std::string name_of(const std::string& name) const {
        const std::vector<std::uint32_t> found = variants(name);
        if (found.empty()) return name;
        if (found.size() == 1) return std::string(name_at(found.front()));
        // Several names in several cases: the exact one where it exists, else the least.
        const Entry* exact = find_exact(found, name);
        if (exact != nullptr &&
            (exact->type == DT_REG || exact->type == DT_DIR || entry_exists(directory_ / name)))
            return name;
        std::string_view least = name_at(found.front());
        for (const std::uint32_t e : found) least = std::min(least, name_at(e));
        return std::string(least);
    }

    bool holds_file(const std::string& name) const {
        const Entry* exact = find_exact(variants(name), name);
        if (exact == nullptr) return false;
        if (exact->type == DT_REG) return true;
        if (exact->type != DT_LNK && exact->type != DT_UNKNOWN) return false;
        return host_file_exists(directory_ / name);
    }

    bool holds(const std::string& name) const {
        return find_exact(variants(name), name) != nullptr;
    }

    bool may_be_link(const std::string& name) const {
        const Entry* exact = find_exact(variants(name), name);
        return exact != nullptr && (exact->type == DT_LNK || exact->type == DT_UNKNOWN);
    }

    void added(const std::string& name) {
        if (find_exact(variants(name), name) != nullptr) return;
        append(name, DT_REG);
        if (2 * entries_.size() > slots_.size()) {
            index_all();
        } else {
            index(static_cast<std::uint32_t>(entries_.size() - 1));
        }
    }

  private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;

    struct Entry {
        std::uint64_t hash = 0;
        std::uint32_t offset = 0;  // in names_
        std::uint16_t length = 0;
        unsigned char type = DT_UNKNOWN;  // as the listing tells it
    };

    void append(std::string_view name, unsigned char type) {
        entries_.push_back(Entry{case_free_hash(name), static_cast<std::uint32_t>(names_.size()),
                                 static_cast<std::uint16_t>(name.size()), type});
        names_.append(name);
    }

    std::string_view name_at(std::uint32_t e) const {
        return std::string_view(names_).substr(entries_[e].offset, entries_[e].length);
    }

    // The table at least twice as large as the entries, a power of two.
    void index_all() {
        std::size_t size = 16;
        while (size < 2 * entries_.size() + 2) size *= 2;
        slots_.assign(size, kEmpty);
        for (std::uint32_t e = 0; e < entries_.size(); ++e) index(e);
    }

    void index(std::uint32_t e) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t at = entries_[e].hash & mask;
        while (slots_[at] != kEmpty) at = (at + 1) & mask;
        slots_[at] = e;
    }

    // The entries equal to `name` apart from case, in the order they were listed.
    std::vector<std::uint32_t> variants(std::string_view name) const {
        std::vector<std::uint32_t> found;
        const std::uint64_t hash = case_free_hash(name);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hash & mask; slots_[at] != kEmpty; at = (at + 1) & mask) {
            const std::uint32_t e = slots_[at];
            if (entries_[e].hash == hash && equal_apart_from_case(name_at(e), name))
                found.push_back(e);
        }
        return found;
    }

    const Entry* find_exact(const std::vector<std::uint32_t>& found, std::string_view name) const {
        for (const std::uint32_t e : found) {
            if (name_at(e) == name) return &entries_[e];
        }
        return nullptr;
    }

    fs::path directory_;
    std::string names_;  // every name, one after the other
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> slots_;  // entry numbers by hash, kEmpty where none
};

HostNamesIgnoringCase::HostNamesIgnoringCase() = default;
HostNamesIgnoringCase::~HostNamesIgnoringCase() = default;

HostNamesIgnoringCase::Listing* HostNamesIgnoringCase::listing_of(const fs::path& directory) {
    const auto found = listings_.find(directory_key(directory));
    return found == listings_.end() ? nullptr : found->second.get();
}

std::string HostNamesIgnoringCase::name_of(const fs::path& directory, const std::string& name) {
    const fs::path dir = directory_key(directory);
    Listing* listing = listing_of(dir);
    if (listing == nullptr) {
        // A name there as it stands needs no listing.
        if (!list_at_first_look_ && entry_exists(dir / name)) return name;
        listing = listings_.emplace(dir, std::make_unique<Listing>(dir)).first->second.get();
    }
    return listing->name_of(name);
}

bool HostNamesIgnoringCase::holds_file(const fs::path& directory, const std::string& name) {
    const fs::path dir = directory_key(directory);
    if (const Listing* listing = listing_of(dir)) return listing->holds_file(name);
    return host_file_exists(dir / name);
}

bool HostNamesIgnoringCase::may_hold(const fs::path& directory, const std::string& name) {
    const Listing* listing = listing_of(directory_key(directory));
    return listing == nullptr || listing->holds(name);
}

bool HostNamesIgnoringCase::may_be_link(const fs::path& directory, const std::string& name) {
    const fs::path dir = directory_key(directory);
    if (const Listing* listing = listing_of(dir)) return listing->may_be_link(name);
    std::error_code ec;
    return fs::is_symlink(dir / name, ec);
}

void HostNamesIgnoringCase::added(const fs::path& directory, const std::string& name) {
    if (Listing* listing = listing_of(directory_key(directory))) listing->added(name);
}

void HostNamesIgnoringCase::clear() {
    listings_.clear();
}

std::string host_name_ignoring_case(const fs::path& directory, const std::string& name) {
    return HostNamesIgnoringCase().name_of(directory, name);
}

}  // namespace platform
