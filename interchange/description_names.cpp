// Description files as lines, and colour names into description lines.
#include "interchange/description_names.hpp"

#include <algorithm>

#include "platform/dos/host_files.hpp"
#include "platform/pc/utf8.hpp"

namespace interchange {

namespace {

constexpr std::size_t kLines = 256;

std::string fitted(std::string line) {
    line.resize(kDescriptionWidth, ' ');
    return line;
}

// A name as a description line. Code 13 is a CR, which ends a line of the file: the symbol it
// shows cannot stand in a description, so it becomes '?' as a character the code page lacks does.
std::string description_line(const std::string& name) {
    std::string line = utf8_to_cp437(name);
    std::replace(line.begin(), line.end(), '\r', '?');
    return fitted(std::move(line));
}

}  // namespace

std::vector<std::string> description_lines(std::span<const std::uint8_t> bytes) {
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::string line;
        const std::size_t start = i;
        while (i < bytes.size() && bytes[i] != '\r') ++i;
        // As the drive reads it: an overlong line keeps its first part.
        line.assign(reinterpret_cast<const char*>(bytes.data()) + start,
                    std::min(i - start, platform::kTextLineCap));
        if (i < bytes.size()) ++i;                      // the CR
        if (i < bytes.size() && bytes[i] == '\n') ++i;  // a LF right behind it
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string utf8_to_cp437(std::string_view text) {
    return platform::utf8_to_cp437(text, platform::Cp437Controls::Kept, '?');
}

std::vector<std::uint8_t> descriptions_with_names(
    const std::vector<std::string>& names, const std::optional<std::vector<std::uint8_t>>& old) {
    std::vector<std::string> lines = old ? description_lines(*old) : std::vector<std::string>{};
    lines.resize(kLines);
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < kLines; ++i) {
        const std::string line = i < names.size() ? description_line(names[i]) : fitted(lines[i]);
        out.insert(out.end(), line.begin(), line.end());
        out.push_back('\r');
        out.push_back('\n');
    }
    return out;
}

}  // namespace interchange
