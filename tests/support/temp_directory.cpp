// The tests' temporary folders.
#include "tests/support/temp_directory.hpp"

#include <system_error>

#include "platform/dos/private_folder.hpp"

namespace testing_support {

namespace fs = std::filesystem;

TempDirectory::TempDirectory(const std::string& prefix)
    : path_(platform::make_private_folder(prefix)) {}

TempDirectory::~TempDirectory() {
    std::error_code ec;
    // The root comes first, since a folder its owner may not read cannot be listed. The error
    // codes keep this destructor from throwing.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Setting permissions follows a symbolic link, which would change a target outside the
        // folder.
        if (!it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(path_, ec);
}

}  // namespace testing_support
