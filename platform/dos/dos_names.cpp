// Code page 437 conversion, DOS upper case and the 8.3 aliases of host names.
#include "platform/dos/dos_names.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <unordered_set>

#include "platform/dos/dos_host_file.hpp"
#include "platform/pc/cp437.hpp"
#include "platform/pc/utf8.hpp"

namespace platform {

namespace {

unsigned char upper_char(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    switch (c) {
        case 0x81:
            return 0x9A;  // ü
        case 0x82:
            return 0x90;  // é
        case 0x84:
            return 0x8E;  // ä
        case 0x86:
            return 0x8F;  // å
        case 0x87:
            return 0x80;  // ç
        case 0x91:
            return 0x92;  // æ
        case 0x94:
            return 0x99;  // ö
        case 0xA4:
            return 0xA5;  // ñ
        default:
            return c;
    }
}

// The name split for its alias: base before the first dot, extension after the last, both
// cleaned; `forced` when the name needs a ~N alias.
struct NameParts {
    std::string base, extension;
    bool forced = false;
};

std::string clean_part(std::string_view part, bool& forced) {
    std::string out;
    out.reserve(part.size());
    for (const char ch : part) {
        const auto c = static_cast<unsigned char>(ch);
        if (is_short_name_char(c)) {
            out += ch;
        } else {
            out += '_';
            forced = true;
        }
    }
    return out;
}

NameParts split_name(const std::string& cp437_name) {
    NameParts parts;
    std::string name;
    for (const char ch : dos_upper(cp437_name)) {
        if (ch == ' ') {
            parts.forced = true;
        } else {
            name += ch;
        }
    }
    const std::size_t first_dot = name.find('.');
    const std::size_t last_dot = name.rfind('.');
    if (first_dot != last_dot) parts.forced = true;
    parts.base = clean_part(std::string_view(name).substr(0, first_dot), parts.forced);
    if (last_dot != std::string::npos)
        parts.extension = clean_part(std::string_view(name).substr(last_dot + 1), parts.forced);
    if (parts.base.empty() || parts.base.size() > 8 || parts.extension.size() > 3)
        parts.forced = true;
    if (parts.extension.size() > 3) parts.extension.resize(3);
    return parts;
}

std::string joined(const std::string& base, const std::string& extension) {
    return extension.empty() ? base : base + "." + extension;
}

std::int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A host name on its way to an alias: its parts in code page 437 and, once given, the alias.
struct Candidate {
    std::string host_name;
    NameParts parts;
    std::string alias;
};

// Aliases given so far, and their bases (the part before the dot).
struct TakenNames {
    std::unordered_set<std::string> aliases;
    std::unordered_set<std::string> bases;
};

// Forced names of one host stem (the name up to its last dot) that share one ~N number.
struct StemGroup {
    std::string stem;
    std::vector<Candidate*> members;
};

// A name with no exact code page 437 form (not UTF-8, a control character, a character the code
// page lacks) still gets an alias, always a ~N one: what has no code page 437 form becomes '_'.
// So does the pinned name, with its leading dots dropped.
Candidate forced_candidate(std::string host_name, bool drop_leading_dots) {
    const std::size_t start =
        drop_leading_dots ? std::min(host_name.find_first_not_of('.'), host_name.size()) : 0;
    const std::string converted =
        utf8_to_cp437(std::string_view(host_name).substr(start), Cp437Controls::Unknown, '_');
    Candidate c{std::move(host_name), split_name(converted), {}};
    c.parts.forced = true;
    return c;
}

// Phase 1: the names that can have an alias, sorted and once each: every name but the hidden
// (dot) ones, of which only the pinned one has an alias.
std::vector<Candidate> name_candidates(std::vector<std::string> host_names,
                                       std::string_view pinned) {
    std::sort(host_names.begin(), host_names.end());
    host_names.erase(std::unique(host_names.begin(), host_names.end()), host_names.end());
    std::vector<Candidate> candidates;
    candidates.reserve(host_names.size());
    for (std::string& host_name : host_names) {
        if (host_name.empty() || host_name == "." || host_name == "..") continue;
        const bool hidden = host_name.front() == '.';
        const bool is_pinned = !pinned.empty() && host_name == pinned;
        if (hidden && !is_pinned) continue;
        std::optional<std::string> cp = hidden ? std::nullopt : host_name_to_cp437(host_name);
        if (cp) {
            candidates.push_back(Candidate{std::move(host_name), split_name(*cp), {}});
        } else {
            candidates.push_back(forced_candidate(std::move(host_name), hidden));
        }
    }
    return candidates;
}

// Phase 2: names valid as they stand keep them; the first of a clash (foo, FOO) wins, the
// others are forced to a ~N alias.
void keep_valid_names(std::vector<Candidate>& candidates, TakenNames& taken) {
    taken.aliases.reserve(candidates.size() * 2);
    for (Candidate& c : candidates) {
        if (c.parts.forced) continue;
        std::string alias = joined(c.parts.base, c.parts.extension);
        if (taken.aliases.insert(alias).second) {
            c.alias = std::move(alias);
            taken.bases.insert(c.parts.base);
        } else {
            c.parts.forced = true;
        }
    }
}

// Phase 3: the forced names by host stem, in stem order. Members of one stem whose extensions
// collapse to the same one ("x.prcx", "x.prcy") go to further groups, each with a number of its
// own.
std::vector<StemGroup> group_forced_by_stem(std::vector<Candidate>& candidates) {
    std::vector<std::pair<std::string, Candidate*>> forced;
    for (Candidate& c : candidates) {
        if (!c.parts.forced) continue;
        const std::size_t dot = c.host_name.rfind('.');
        forced.emplace_back(c.host_name.substr(0, dot == 0 ? std::string::npos : dot), &c);
    }
    std::stable_sort(forced.begin(), forced.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<StemGroup> groups;
    for (std::size_t i = 0; i < forced.size();) {
        std::size_t end = i;
        while (end < forced.size() && forced[end].first == forced[i].first) ++end;
        std::unordered_map<std::string, std::size_t> uses;
        const std::size_t first_group = groups.size();
        for (std::size_t k = i; k < end; ++k) {
            const std::size_t group = first_group + uses[forced[k].second->parts.extension]++;
            if (group == groups.size()) groups.push_back(StemGroup{forced[i].first, {}});
            groups[group].members.push_back(forced[k].second);
        }
        i = end;
    }
    return groups;
}

// Gives the group the base `alias_base` if no member's alias would clash; whether it did.
bool give_alias_base(StemGroup& group, const std::string& alias_base, TakenNames& taken) {
    if (taken.bases.count(alias_base)) return false;
    const bool free = std::all_of(group.members.begin(), group.members.end(), [&](Candidate* m) {
        return !taken.aliases.count(joined(alias_base, m->parts.extension));
    });
    if (!free) return false;
    taken.bases.insert(alias_base);
    for (Candidate* m : group.members) {
        m->alias = joined(alias_base, m->parts.extension);
        taken.aliases.insert(m->alias);
    }
    return true;
}

// Phase 4: one free ~N number per group, counted on from the last one given to the same first
// 6 characters of the base.
void number_groups(std::vector<StemGroup>& groups, TakenNames& taken) {
    std::unordered_map<std::string, unsigned> next_number;  // by the base's first 6 characters
    for (StemGroup& group : groups) {
        const std::string& base = group.members.front()->parts.base;
        unsigned& hint = next_number.try_emplace(base.substr(0, 6), 1u).first->second;
        for (unsigned n = hint; n <= 9999999u; ++n) {
            std::string number(1, '~');
            number += std::to_string(n);
            if (give_alias_base(group, base.substr(0, 8 - number.size()) + number, taken)) {
                hint = n + 1;
                break;
            }
        }
    }
}

// Phase 5: the names that got an alias, in host-name order.
std::vector<ShortName> named_candidates(std::vector<Candidate>& candidates) {
    std::vector<ShortName> out;
    out.reserve(candidates.size());
    for (Candidate& c : candidates) {
        if (!c.alias.empty()) out.push_back({std::move(c.host_name), std::move(c.alias)});
    }
    return out;
}

}  // namespace

std::optional<std::string> host_name_to_cp437(std::string_view host_name) {
    // The control codes' symbols are not characters of names.
    return exact_utf8_to_cp437(host_name, Cp437Controls::Unknown);
}

std::string cp437_to_host_name(std::string_view dos_text) {
    std::string out;
    for (const char ch : dos_text) {
        // The control codes' symbols are not characters of names.
        const auto code = static_cast<std::uint8_t>(ch);
        if (code < 0x20 || code == 0x7F) {
            out += '_';
        } else {
            append_utf8(out, cp437_to_unicode(code));
        }
    }
    return out;
}

std::string dos_upper(std::string_view text) {
    std::string out(text);
    for (char& ch : out) ch = static_cast<char>(upper_char(static_cast<unsigned char>(ch)));
    return out;
}

bool is_short_name_char(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80) return true;
    return std::strchr("$#@()!%{}`~_-'&+^", c) != nullptr && c != 0;
}

bool is_short_name(std::string_view name) {
    const std::size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view extension =
        dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
    if (dot != std::string_view::npos && extension.empty()) return false;
    const auto valid = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) {
            return is_short_name_char(static_cast<unsigned char>(c));
        });
    };
    return valid(base) && valid(extension);
}

std::string_view short_name_base(std::string_view name) {
    return name.substr(0, name.find('.'));
}

std::string_view short_name_extension(std::string_view name) {
    const std::size_t dot = name.find('.');
    return dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

std::vector<ShortName> make_short_names(std::vector<std::string> host_names,
                                        std::string_view pinned) {
    std::vector<Candidate> candidates = name_candidates(std::move(host_names), pinned);
    TakenNames taken;
    keep_valid_names(candidates, taken);
    std::vector<StemGroup> groups = group_forced_by_stem(candidates);
    number_groups(groups, taken);
    return named_candidates(candidates);
}

DirectoryNames::DirectoryNames(std::vector<ShortName> names) : names_(std::move(names)) {
    alias_index_.reserve(names_.size());
    for (std::size_t i = 0; i < names_.size(); ++i) alias_index_.emplace(names_[i].alias, i);
}

const ShortName* DirectoryNames::by_alias(std::string_view upper_alias) const {
    const auto found = alias_index_.find(std::string(upper_alias));
    return found == alias_index_.end() ? nullptr : &names_[found->second];
}

const ShortName* DirectoryNames::by_host_name(std::string_view host_name) const {
    const auto found = std::lower_bound(
        names_.begin(), names_.end(), host_name,
        [](const ShortName& n, std::string_view name) { return n.host_name < name; });
    return found != names_.end() && found->host_name == host_name ? &*found : nullptr;
}

std::string host_name_for_new_file(const DirectoryNames& names, std::string_view dos_name) {
    const std::string upper = dos_upper(dos_name);
    const std::string_view base = short_name_base(upper);
    const std::string_view extension = short_name_extension(dos_name);
    for (const ShortName& sibling : names.entries()) {
        if (sibling.host_name.front() == '.' || short_name_base(sibling.alias) != base) continue;
        const std::size_t dot = sibling.host_name.rfind('.');
        std::string stem = sibling.host_name.substr(0, dot);
        if (extension.empty()) return stem;
        const auto lower_only = [](std::string_view text) {
            const bool lower =
                std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
            const bool upper =
                std::any_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
            if (!lower && !upper) return std::optional<bool>();
            return std::optional<bool>(lower && !upper);
        };
        const std::string_view sibling_extension =
            dot == std::string::npos ? std::string_view{}
                                     : std::string_view(sibling.host_name).substr(dot + 1);
        const bool lower = lower_only(sibling_extension).value_or(lower_only(stem).value_or(false));
        std::string new_extension(extension);
        for (char& c : new_extension) {
            if (lower && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
            if (!lower && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        }
        return stem + "." + cp437_to_host_name(new_extension);
    }
    return cp437_to_host_name(dos_name);
}

std::optional<std::vector<std::string>> read_host_directory(
    const std::filesystem::path& directory) {
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) {
        // A directory one may not read shows no entries, and one that is gone none either; the
        // device failing is an error.
        const int error = errno;
        if (error == EACCES || error == EPERM || error == ENOENT || error == ENOTDIR)
            return std::nullopt;
        raise_errno(error, directory);
    }
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
        errno = 0;
    }
    const int error = errno;
    ::closedir(dir);
    if (error != 0) raise_errno(error, directory);
    return names;
}

const DirectoryNames* ShortNameCache::names(const std::filesystem::path& directory,
                                            std::string_view pinned) {
    struct stat st {};
    if (::stat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
    const std::int64_t mtime_ns =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    constexpr std::int64_t kRacy_ns = 2'000'000'000;
    auto found = cache_.find(directory.native());
    if (found != cache_.end()) {
        const Entry& e = found->second;
        if (e.device == st.st_dev && e.inode == st.st_ino && e.mtime_ns == mtime_ns &&
            e.pinned == pinned && (private_ || e.built_ns - mtime_ns > kRacy_ns))
            return &e.names;
    }
    const std::int64_t built_ns = now_ns();
    std::optional<std::vector<std::string>> host_names = read_host_directory(directory);
    if (!host_names) {
        if (found != cache_.end()) cache_.erase(found);
        return nullptr;
    }
    std::sort(host_names->begin(), host_names->end());
    if (found != cache_.end() && found->second.pinned == pinned &&
        found->second.host_names == *host_names) {
        // The same names: the same aliases.
        Entry& e = found->second;
        e.device = st.st_dev;
        e.inode = st.st_ino;
        e.mtime_ns = mtime_ns;
        e.built_ns = built_ns;
        return &e.names;
    }
    Entry entry;
    entry.device = st.st_dev;
    entry.inode = st.st_ino;
    entry.mtime_ns = mtime_ns;
    entry.built_ns = built_ns;
    entry.pinned = std::string(pinned);
    entry.names = DirectoryNames(make_short_names(*host_names, pinned));
    entry.host_names = std::move(*host_names);
    Entry& stored = cache_.insert_or_assign(directory.native(), std::move(entry)).first->second;
    return &stored.names;
}

void ShortNameCache::forget(const std::filesystem::path& directory) {
    cache_.erase(directory.native());
}

}  // namespace platform
