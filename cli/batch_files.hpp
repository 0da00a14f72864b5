// How the batch commands find a file's related files on the host (the DZV of a picture, the
// description file of a palette), read description files and name a palette's colours by them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/host_files.hpp"

namespace cli {

// `file` with its extension replaced by `extension` (e.g. "DZV"), in the case of the old one
// (hill.pcx gives hill.dzv, HILL.PCX gives HILL.DZV). A file of that name in another case that
// exists already is the one named: names do not depend on case.
std::filesystem::path related_path(const std::filesystem::path& file, std::string_view extension);
// The same, with the directories' names looked up in `names`.
std::filesystem::path related_path(const std::filesystem::path& file, std::string_view extension,
                                   platform::HostNamesIgnoringCase& names);
// The same, only when that file exists.
std::optional<std::filesystem::path> existing_related_path(const std::filesystem::path& file,
                                                           std::string_view extension);
// The same, with the directories' names looked up in `names`: for many files of one directory,
// which is then listed once, not once a file.
std::optional<std::filesystem::path> existing_related_path(const std::filesystem::path& file,
                                                           std::string_view extension,
                                                           platform::HostNamesIgnoringCase& names);

// The lines of the description file at `path`, from at most its first kTextFileCap bytes (no
// real one is longer); `whole` tells whether that was all of it.
struct DescriptionLines {
    std::vector<std::string> lines;
    bool whole = true;
};
DescriptionLines read_description_file(const std::filesystem::path& path);
// The names of the 256 colours of the palette file `file`, for a format that keeps names: the
// lines of the description file beside it in UTF-8 (empty beyond its last line), or none when
// it has none (or `file` is standard input).
std::vector<std::string> colour_names(const std::filesystem::path& file);

}  // namespace cli
