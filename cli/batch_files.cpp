// Related host files, description files and the colour names they give, for the batch commands.
#include "cli/batch_files.hpp"

#include <algorithm>

#include "cli/batch_streams.hpp"
#include "interchange/description_names.hpp"
#include "interchange/exchange_palette.hpp"
#include "interchange/file_formats.hpp"
#include "platform/dos/host_files.hpp"
#include "platform/pc/utf8.hpp"

namespace cli {

namespace fs = std::filesystem;

namespace {

// Finds the files that belong beside a host file and turns a palette's description file into
// colour names. The related name is built from the old name, with the letter case of its extension
// judged here on ASCII letters, and then matched to a spelling already in the directory. The
// overloads without a name lookup make one for the single call and hand over to those that take
// it. colour_names runs the whole chain: find the description file, read its lines, fit them to
// the palette and convert them to UTF-8.
bool has_lower_case(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Changes only ASCII capitals, so the bytes of other characters in a UTF-8 extension stay intact.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return out;
}

}  // namespace

fs::path related_path(const fs::path& file, std::string_view extension) {
    // A lookup made for this call holds no directory listing from an earlier one, which matters
    // once files have been written in between.
    platform::HostNamesIgnoringCase names;
    return related_path(file, extension, names);
}

fs::path related_path(const fs::path& file, std::string_view extension,
                      platform::HostNamesIgnoringCase& names) {
    const std::string name = file.filename().string();
    const std::size_t dot = name.rfind('.');
    // A dot in first place starts a hidden name, not an extension: ".pal" is all stem.
    const bool has_extension = dot != std::string::npos && dot > 0;
    // Without an extension the whole name sets the case: hill gives hill.dzv and HILL gives
    // HILL.DZV. An extension with no lower-case letter, as in hill.2, gives hill.DZV.
    const std::string old_extension = has_extension ? name.substr(dot + 1) : name;
    const std::string stem = has_extension ? name.substr(0, dot) : name;
    const std::string new_extension =
        has_lower_case(old_extension) ? lower(extension) : std::string(extension);
    const std::string wanted = stem + "." + new_extension;
    return file.parent_path() / names.name_of(file.parent_path(), wanted);
}

std::optional<fs::path> existing_related_path(const fs::path& file, std::string_view extension) {
    platform::HostNamesIgnoringCase names;
    return existing_related_path(file, extension, names);
}

std::optional<fs::path> existing_related_path(const fs::path& file, std::string_view extension,
                                              platform::HostNamesIgnoringCase& names) {
    fs::path path = related_path(file, extension, names);
    // related_path has already taken over the spelling of an existing file, so the name is looked
    // up as it stands.
    if (!names.holds_file(path.parent_path(), path.filename().string())) return std::nullopt;
    return path;
}

DescriptionLines read_description_file(const fs::path& path) {
    const platform::HostFileEnds ends =
        platform::read_host_file_ends(path, platform::kTextFileCap, platform::kTextFileCap, 0);
    // A file over the cap still gives the lines of its head, the last perhaps cut short; callers
    // that count lines must look at `whole`.
    return DescriptionLines{interchange::description_lines(ends.head), ends.whole};
}

std::vector<std::string> colour_names(const fs::path& file) {
    // A standard stream has no directory in which to look for a description file.
    if (is_standard_stream(file.string())) return {};
    const auto descriptions = existing_related_path(
        file, interchange::related_extension(interchange::description_file_format()));
    if (!descriptions) return {};
    std::vector<std::string> lines = read_description_file(*descriptions).lines;
    // Pads a short file with empty names and drops lines beyond the palette, so the result is
    // either empty or one name for each entry.
    lines.resize(interchange::kPaletteEntries);
    std::vector<std::string> names;
    names.reserve(lines.size());
    for (const std::string& line : lines) names.push_back(platform::cp437_text_to_utf8(line));
    return names;
}

}  // namespace cli
