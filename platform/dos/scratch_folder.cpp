// The private scratch folder: made with mkdtemp, removed by its owner or at exit.
#include "platform/dos/scratch_folder.hpp"

#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "platform/dos/dos_host_file.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Folders still there at exit (a machine never destroyed) are removed then.
std::set<fs::path>& live_folders() {
    static std::set<fs::path> folders;
    return folders;
}

void remove_live_folders() {
    std::error_code ec;
    for (const fs::path& p : live_folders()) fs::remove_all(p, ec);
    live_folders().clear();
}

fs::path temporary_root() {
    const char* tmpdir = std::getenv("TMPDIR");
    if (tmpdir != nullptr && tmpdir[0] == '/') {
        std::error_code ec;
        if (fs::is_directory(tmpdir, ec)) return tmpdir;
    }
    return "/tmp";
}

}  // namespace

ScratchFolder::~ScratchFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
    live_folders().erase(path_);
}

const fs::path& ScratchFolder::path() {
    if (!path_.empty()) return path_;
    std::string pattern = (temporary_root() / "vgapal-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) raise_errno(errno, pattern);
    path_ = buffer.data();
    live_folders().insert(path_);  // constructed before the exit handler is registered
    static const bool registered = [] {
        std::atexit(remove_live_folders);
        return true;
    }();
    (void)registered;
    return path_;
}

}  // namespace platform
