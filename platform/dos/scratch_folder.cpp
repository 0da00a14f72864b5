// The private scratch folder: made as a private folder, removed by its owner or at exit.
#include "platform/dos/scratch_folder.hpp"

#include <cerrno>
#include <cstdlib>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "platform/dos/private_folder.hpp"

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

}  // namespace

ScratchFolder::~ScratchFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
    live_folders().erase(path_);
}

const fs::path& ScratchFolder::path() {
    if (!path_.empty()) return path_;
    path_ = make_private_folder("vgapal");
    live_folders().insert(path_);  // constructed before the exit handler is registered
    static const bool registered = [] {
        std::atexit(remove_live_folders);
        return true;
    }();
    (void)registered;
    return path_;
}

}  // namespace platform
