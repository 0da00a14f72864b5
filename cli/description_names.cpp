// Colour names into description lines.
#include "cli/description_names.hpp"

#include "cli/batch_files.hpp"
#include "platform/pc/utf8.hpp"

namespace shell {

namespace {

// Builds a description file of 256 lines from a list of colour names, with the old file's lines
// filling in where the names run out. Each line is brought to kDescriptionWidth characters and
// ended with CR LF.
constexpr std::size_t kLines = 256;

// Cuts a longer line as well as padding a shorter one, so all records have the same length.
std::string fitted(std::string line) {
    line.resize(kDescriptionWidth, ' ');
    return line;
}

}  // namespace

std::string utf8_to_cp437(std::string_view text) {
    return platform::utf8_to_cp437(text, platform::Cp437Controls::Kept, '?');
}

std::vector<std::uint8_t> descriptions_with_names(
    const std::vector<std::string>& names, const std::optional<std::vector<std::uint8_t>>& old) {
    std::vector<std::string> lines = old ? description_lines(*old) : std::vector<std::string>{};
    // Short or absent old content becomes empty lines, which keeps lines[i] in range below.
    lines.resize(kLines);
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < kLines; ++i) {
        const std::string line = fitted(i < names.size() ? utf8_to_cp437(names[i]) : lines[i]);
        out.insert(out.end(), line.begin(), line.end());
        out.push_back('\r');
        out.push_back('\n');
    }
    return out;
}

}  // namespace shell
