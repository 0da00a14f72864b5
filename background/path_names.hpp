// Related files' paths: a path with its 3-letter extension replaced (PCX to DZV, PRC to PCX).
#pragma once

#include <string>

namespace background {

// `path` less its last 3 characters, followed by `extension`.
inline std::string with_extension(const std::string& path, const std::string& extension) {
    return path.substr(0, path.size() < 3 ? 0 : path.size() - 3) + extension;
}

}  // namespace background
