// Fuzz target: vgapal palette put --names, the colour names of any GIMP palette written into a
// description file. The first byte's lowest bit puts an old description file there. As the
// command does, a source that cannot be read or names no colours is refused. The file written
// holds 256 lines of 40 characters, CR LF each, when read back as the program reads description
// files: line i from name i (a plain name as it stands), the lines past the names those of the old
// file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "interchange/description_names.hpp"
#include "interchange/format_error.hpp"
#include "interchange/source_palette.hpp"

namespace {

std::vector<std::uint8_t> old_descriptions() {
    std::string text;
    for (int i = 0; i < 256; ++i) text += "old line " + std::to_string(i) + "\r\n";
    return {text.begin(), text.end()};
}

// Printable ASCII of at most 40 characters, no blank at either end.
bool plain(const std::string& name) {
    if (name.empty() || name.size() > 40 || name.front() == ' ' || name.back() == ' ') return false;
    for (const char c : name) {
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    interchange::SourcePalette source;
    try {
        source = interchange::read_source_palette("x.gpl", std::span(data + 1, size - 1));
    } catch (const interchange::FormatError&) {
        return 0;
    }
    const std::vector<std::string>& names = source.eight.names;
    if (names.empty()) return 0;  // refused: only a GIMP palette names its colours
    static const std::vector<std::uint8_t> old = old_descriptions();
    const bool old_there = data[0] & 1;
    const std::vector<std::uint8_t> written =
        interchange::descriptions_with_names(names, old_there ? std::optional(old) : std::nullopt);
    if (written.size() != 256 * 42) std::abort();
    const std::vector<std::string> lines = interchange::description_lines(written);
    if (lines.size() != 256) std::abort();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.size() != 40) std::abort();
        if (i < names.size()) {
            if (plain(names[i]) && line != names[i] + std::string(40 - names[i].size(), ' '))
                std::abort();
        } else {
            const std::string before = old_there ? "old line " + std::to_string(i) : "";
            if (line != before + std::string(40 - before.size(), ' ')) std::abort();
        }
    }
    return 0;
}
