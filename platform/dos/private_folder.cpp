// The program's private folders: one root and one way of making them (mkdtemp).
#include "platform/dos/private_folder.hpp"

#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/dos/dos_host_file.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

// An absolute path of an existing directory, from the variable `name`.
bool usable_folder(const char* name, fs::path& folder) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return false;
    std::error_code ec;
    if (!fs::is_directory(value, ec)) return false;
    folder = value;
    return true;
}

}  // namespace

fs::path temporary_root() {
    fs::path folder;
    if (usable_folder("XDG_RUNTIME_DIR", folder) || usable_folder("TMPDIR", folder)) return folder;
    return "/tmp";
}

fs::path make_private_folder(const std::string& prefix) {
    const std::string pattern = (temporary_root() / (prefix + "-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) raise_errno(errno, pattern);
    return buffer.data();
}

}  // namespace platform
