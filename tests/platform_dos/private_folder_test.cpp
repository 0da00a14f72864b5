// The program's private folders: where they go, their mode, and the error when none can be made.
#include "platform/dos/private_folder.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <optional>
#include <string>

#include "platform/pc/run_time_error.hpp"
#include "tests/support/scoped_variable.hpp"
#include "tests/support/temp_directory.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::ScopedVariable;

// Checks where private folders are put and how they are made, by setting XDG_RUNTIME_DIR and
// TMPDIR for the length of a scope. temporary_root chooses the parent folder from these variables,
// and make_private_folder creates a new folder with the given prefix below it. The variables must
// therefore be set before either call.
TEST(PrivateFolder, RootIsTheRuntimeFolderElseTmpdirElseTmp) {
    testing_support::TempDirectory runtime("vgapal-runtime");
    testing_support::TempDirectory tmpdir("vgapal-tmpdir");
    // Never created, so it stands for a runtime folder that is named but does not exist.
    const std::string missing = (runtime.path() / "gone").string();
    struct Case {
        std::optional<std::string> xdg, tmp;
        fs::path expected;
    };
    // A runtime folder that is unset, relative or not there is passed over, and the next choice is
    // taken.
    for (const Case& c : {Case{runtime.path().string(), tmpdir.path().string(), runtime.path()},
                          Case{std::nullopt, tmpdir.path().string(), tmpdir.path()},
                          Case{"relative/dir", tmpdir.path().string(), tmpdir.path()},
                          Case{missing, std::nullopt, "/tmp"}, Case{std::nullopt, "", "/tmp"}}) {
        const ScopedVariable xdg("XDG_RUNTIME_DIR", c.xdg);
        const ScopedVariable tmp("TMPDIR", c.tmp);
        EXPECT_EQ(platform::temporary_root(), c.expected)
            << c.xdg.value_or("(unset)") << " / " << c.tmp.value_or("(unset)");
    }
}

TEST(PrivateFolder, NewEmptyAndTheUsersAlone) {
    testing_support::TempDirectory root("vgapal-root");
    const ScopedVariable xdg("XDG_RUNTIME_DIR", root.path().string());
    const fs::path first = platform::make_private_folder("vgapal-x");
    // The same prefix twice must give two folders, so one run of the program cannot end up in the
    // folder of another.
    const fs::path second = platform::make_private_folder("vgapal-x");
    EXPECT_NE(first, second);
    EXPECT_EQ(first.parent_path(), root.path());
    EXPECT_EQ(first.filename().string().rfind("vgapal-x-", 0), 0u);
    struct stat st {};
    ASSERT_EQ(::stat(first.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // Mode 0700 lets the owner in and nobody else.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(fs::is_empty(first));
}

TEST(PrivateFolder, AFolderThatCannotBeMadeRaises) {
    // The root itself exists, so the failure comes from the absent "no/such" below it.
    testing_support::TempDirectory root("vgapal-root");
    const ScopedVariable xdg("XDG_RUNTIME_DIR", root.path().string());
    try {
        (void)platform::make_private_folder("no/such/parent");
        // Reached only when nothing was thrown; without it the test would pass in silence.
        FAIL() << "made a folder below a missing one";
    } catch (const platform::RunTimeError& e) {
        EXPECT_EQ(e.code(), platform::ErrorCode::FileNotFound) << e.what();  // as ENOENT maps
    }
}

}  // namespace
