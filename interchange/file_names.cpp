// Extensions of names.
#include "interchange/file_names.hpp"

#include <string_view>

namespace interchange {

// Cuts the extension from the last component of a path and lowers just A to Z, so "art/Sky.PCX"
// gives ".pcx" and ".." gives an empty text.
std::string lower_extension(const std::string& name) {
    const std::string_view last = std::string_view(name).substr(name.rfind('/') + 1);
    const std::size_t dot = last.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || last == "..") return {};
    std::string ext(last.substr(dot));
    for (char& c : ext) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return ext;
}

}  // namespace interchange
