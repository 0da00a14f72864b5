// The selector's information line, from the listed entry and the host entry behind it.
#include "files/selector_info.hpp"

#include <optional>

#include "platform/dos/dos.hpp"
#include "platform/dos/machine.hpp"
#include "platform/pc/screen.hpp"
#include "platform/pc/utf8.hpp"
#include "state/program_state.hpp"

namespace files {

namespace {

using namespace platform::info_attribute;
constexpr std::string_view kDirMarker = "<DIR>";

bool is_directory_entry(const std::string& entry) {
    return entry.ends_with(kDirMarker);
}

// "GAME.       <DIR>" as the name it lists: "GAME".
std::string directory_name(const std::string& entry) {
    std::string name = entry.substr(0, entry.size() - kDirMarker.size());
    while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
    return name;
}

std::string extension_of(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

const char* kind_of(const std::string& name) {
    const std::string ext = extension_of(name);
    if (ext == "PRC") return "palette (its last 768 bytes)";
    if (ext == "CDT") return "colour descriptions";
    if (ext == "DZV") return "background";
    if (ext == "PCX") return "PCX picture";
    return "file";
}

// The directory above `dir` ("C:\GAME\" gives "C:\"; the root stays).
std::string parent_of(const std::string& dir) {
    if (dir.size() <= 3) return dir;
    const std::size_t separator = dir.rfind('\\', dir.size() - 2);
    return separator == std::string::npos ? dir : dir.substr(0, separator + 1);
}

std::string shown_host_path(const std::string& utf8) {
    return platform::utf8_to_cp437(utf8, platform::Cp437Controls::Unknown, '?');
}

}  // namespace

std::string entry_dos_path(int index) {
    const auto& s = state::selector();
    if (index == 0) return s.current_dir_path.substr(0, 3);
    if (index == 1) return parent_of(s.current_dir_path);
    const std::string& entry = s.file_list[static_cast<std::size_t>(index)];
    if (is_directory_entry(entry)) return s.current_dir_path + directory_name(entry);
    return s.current_dir_path + entry;
}

platform::InfoLine selector_info(int index, const std::string& key_hint) {
    const auto& s = state::selector();
    platform::InfoLine line;
    if (index < 0 || index >= s.entry_count) return line;
    const std::string& entry = s.file_list[static_cast<std::size_t>(index)];
    const std::string dos_path = entry_dos_path(index);
    const std::optional<platform::HostEntry> host = platform::host_entry(dos_path);
    line.add(" " + dos_path, kValue);
    if (host && platform::machine().host_facts.host_paths_shown)
        line.add("  " + shown_host_path(host->host_path), kLabel);
    if (index < 2 || is_directory_entry(entry)) {
        line.add(index == 0   ? "  the drive's root"
                 : index == 1 ? "  the folder above"
                              : "  folder",
                 kValue);
    } else if (host) {
        line.add("  " + std::to_string(host->size) + " bytes  ", kValue)
            .add(kind_of(entry), kValue);
    }
    if (!key_hint.empty()) line.add("   " + key_hint, kKeys);
    line.add("   Enter opens or takes it  Esc leaves  a dropped file's folder opens", kKeys);
    return line;
}

void show_selector_info(int index, const std::string& key_hint) {
    platform::show_info_line(selector_info(index, key_hint));
}

}  // namespace files
