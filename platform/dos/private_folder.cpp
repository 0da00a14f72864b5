// The program's private folders: one root and one way of making them (mkdtemp).
#include "platform/dos/private_folder.hpp"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/dos/dos_host_file.hpp"
#include "platform/dos/host_calls.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

// An absolute path of an existing directory the user may write in, from the variable `name`.
bool usable_folder(const char* name, fs::path& folder) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return false;
    struct stat st {};
    if (::stat(value, &st) != 0 || !S_ISDIR(st.st_mode) || ::access(value, W_OK | X_OK) != 0) {
        return false;
    }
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
    if (make_unique_folder(buffer.data()) == nullptr) raise_errno(errno, pattern);
    return buffer.data();
}

}  // namespace platform
