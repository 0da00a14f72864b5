// Fuzz target: the DOS layer's 8.3 aliases of host names. The input is a list of host names of any
// bytes and length, separated by NUL bytes; its first byte picks the pinned name (or none). Every
// listable name (any but the hidden ones, whatever its bytes) gets exactly one valid, unique,
// upper-case alias, and resolving the alias finds the same host entry again.
#include "platform/dos/dos_names.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> split_names(std::string_view text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        names.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// A name the directory listing must show: any but ".", ".." and hidden ones, whatever its bytes.
bool listable(const std::string& name) {
    return !name.empty() && name.front() != '.';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::vector<std::string> names =
        split_names(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    const std::string pinned = data[0] < names.size() ? names[data[0]] : std::string();

    for (const std::string& name : names) {
        if (const auto cp437 = platform::host_name_to_cp437(name)) {
            if (platform::cp437_to_host_name(*cp437) != name) std::abort();
        }
    }

    const platform::DirectoryNames directory(platform::make_short_names(names, pinned));
    const std::set<std::string> given(names.begin(), names.end());
    std::set<std::string> aliases, hosts;
    for (const platform::ShortName& entry : directory.entries()) {
        if (!given.count(entry.host_name)) std::abort();
        if (!platform::is_short_name(entry.alias)) std::abort();
        if (platform::dos_upper(entry.alias) != entry.alias) std::abort();
        if (!aliases.insert(entry.alias).second) std::abort();
        if (!hosts.insert(entry.host_name).second) std::abort();
        const platform::ShortName* by_alias = directory.by_alias(entry.alias);
        if (by_alias == nullptr || by_alias->host_name != entry.host_name) std::abort();
        const platform::ShortName* by_host = directory.by_host_name(entry.host_name);
        if (by_host == nullptr || by_host->alias != entry.alias) std::abort();
    }
    for (const std::string& name : given) {
        if ((listable(name) ||
             (!pinned.empty() && name == pinned && name != "." && name != "..")) &&
            !hosts.count(name)) {
            std::abort();
        }
    }
    return 0;
}
