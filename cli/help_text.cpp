// Wrapping help texts.
#include "cli/help_text.hpp"

namespace cli {

namespace {

constexpr std::size_t kHelpColumns = 85;

}  // namespace

std::string option_help(const std::string& option, const std::string& text, std::size_t column) {
    std::string out;
    std::string line = "  " + option;
    line.resize(column, ' ');
    bool line_has_words = false;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        at = end + 1;
        if (line_has_words && line.size() + 1 + word.size() > kHelpColumns) {
            out += line + "\n";
            line.assign(column, ' ');
            line_has_words = false;
        }
        line += (line_has_words ? " " : "") + word;
        line_has_words = true;
    }
    return out + line + "\n";
}

}  // namespace cli
