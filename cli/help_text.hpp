// The layout of the commands' help: options in a column, their text wrapped beside them.
#pragma once

#include <cstddef>
#include <string>

namespace cli {

// "  OPTION" filled to `column` characters, then `text` wrapped at the help's width, every further
// line indented to `column`; each line ends in a newline.
std::string option_help(const std::string& option, const std::string& text, std::size_t column);

}  // namespace cli
