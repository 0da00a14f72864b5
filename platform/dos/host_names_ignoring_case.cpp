// Host names apart from case: a directory's listing, read once into a set whose hash and
// comparison ignore the case of ASCII letters, answers which entries a name stands for.
#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <system_error>
#include <unordered_set>

#include "platform/dos/host_files.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

struct Entry {
    std::string name;
    unsigned char type = DT_UNKNOWN;  // as the listing tells it
};

// FNV-1a over the name in upper case.
struct CaseFreeHash {
    std::size_t operator()(const Entry& entry) const {
        std::uint64_t hash = 14695981039346656037u;
        for (const char c : entry.name) {
            hash ^= static_cast<unsigned char>(upper(c));
            hash *= 1099511628211u;
        }
        return static_cast<std::size_t>(hash);
    }
};

struct CaseFreeEqual {
    bool operator()(const Entry& a, const Entry& b) const {
        return a.name.size() == b.name.size() &&
               std::equal(a.name.begin(), a.name.end(), b.name.begin(),
                          [](char x, char y) { return upper(x) == upper(y); });
    }
};

bool entry_exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

fs::path directory_key(const fs::path& directory) {
    return directory.empty() ? fs::path(".") : directory;
}

}  // namespace

class HostNamesIgnoringCase::Listing {
  public:
    explicit Listing(const fs::path& directory) : directory_(directory) {
        DIR* dir = ::opendir(directory.c_str());
        if (dir == nullptr) return;  // none there: no name stands for another
        while (const dirent* entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            entries_.insert(Entry{entry->d_name, entry->d_type});
        }
        ::closedir(dir);
    }

    std::string name_of(const std::string& name) const {
        const auto [first, last] = entries_.equal_range(Entry{name});
        if (first == last) return name;
        if (std::next(first) == last) return first->name;
        // Several names in several cases: the exact one where it exists, else the least.
        const Entry* exact = find_exact(first, last, name);
        if (exact != nullptr &&
            (exact->type == DT_REG || exact->type == DT_DIR || entry_exists(directory_ / name)))
            return name;
        std::string least = first->name;
        for (auto it = first; it != last; ++it) least = std::min(least, it->name);
        return least;
    }

    bool holds_file(const std::string& name) const {
        const auto [first, last] = entries_.equal_range(Entry{name});
        const Entry* exact = find_exact(first, last, name);
        if (exact == nullptr) return false;
        if (exact->type == DT_REG) return true;
        if (exact->type != DT_LNK && exact->type != DT_UNKNOWN) return false;
        return host_file_exists(directory_ / name);
    }

    bool may_be_link(const std::string& name) const {
        const auto [first, last] = entries_.equal_range(Entry{name});
        const Entry* exact = find_exact(first, last, name);
        return exact != nullptr && (exact->type == DT_LNK || exact->type == DT_UNKNOWN);
    }

    void added(const std::string& name) {
        const auto [first, last] = entries_.equal_range(Entry{name});
        if (find_exact(first, last, name) == nullptr) entries_.insert(Entry{name, DT_REG});
    }

  private:
    using Entries = std::unordered_multiset<Entry, CaseFreeHash, CaseFreeEqual>;

    static const Entry* find_exact(Entries::const_iterator first, Entries::const_iterator last,
                                   const std::string& name) {
        for (auto it = first; it != last; ++it) {
            if (it->name == name) return &*it;
        }
        return nullptr;
    }

    fs::path directory_;
    Entries entries_;
};

HostNamesIgnoringCase::HostNamesIgnoringCase() = default;
HostNamesIgnoringCase::~HostNamesIgnoringCase() = default;
HostNamesIgnoringCase::HostNamesIgnoringCase(HostNamesIgnoringCase&&) noexcept = default;
HostNamesIgnoringCase& HostNamesIgnoringCase::operator=(HostNamesIgnoringCase&&) noexcept = default;

HostNamesIgnoringCase::Listing* HostNamesIgnoringCase::listing_of(const fs::path& directory) {
    const auto found = listings_.find(directory_key(directory));
    return found == listings_.end() ? nullptr : found->second.get();
}

std::string HostNamesIgnoringCase::name_of(const fs::path& directory, const std::string& name) {
    const fs::path dir = directory_key(directory);
    Listing* listing = listing_of(dir);
    if (listing == nullptr) {
        // A name there as it stands needs no listing.
        if (entry_exists(dir / name)) return name;
        listing = listings_.emplace(dir, std::make_unique<Listing>(dir)).first->second.get();
    }
    return listing->name_of(name);
}

bool HostNamesIgnoringCase::holds_file(const fs::path& directory, const std::string& name) {
    const fs::path dir = directory_key(directory);
    if (const Listing* listing = listing_of(dir)) return listing->holds_file(name);
    return host_file_exists(dir / name);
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
