// The program's private scratch folder, where the listing and the screen save live: in the
// user's runtime folder when there is one, made again when a tmp cleaner removed it mid-run, and
// gone when the program is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "files/file_selector.hpp"
#include "platform/dos/dos.hpp"
#include "state/program_state.hpp"
#include "tests/faults/fault_support.hpp"
#include "tests/support/temp_directory.hpp"
#include "tests/support/test_pc.hpp"

namespace {

namespace fs = std::filesystem;
using fault_support::error_of;
using testing_support::TempDirectory;
using testing_support::TestPc;

fs::path scratch_folder() {
    return platform::host_path_of(platform::scratch_path("tplrs")).parent_path();
}

// Sets an environment variable for the life of the object.
class Environment {
  public:
    Environment(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~Environment() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ScratchFolder, RemovedWhileTheProgramRunsItIsMadeAgain) {
    TestPc pc("Esc Esc");
    pc.write_file("HILL.PRC", std::vector<std::uint8_t>(768, 1));
    state::selector().wanted_extension = "PRC";
    ASSERT_FALSE(error_of(files::select_file));
    const fs::path first = scratch_folder();
    ASSERT_TRUE(fs::is_directory(first));
    fs::remove_all(first);  // as a tmp cleaner does
    EXPECT_FALSE(error_of(files::select_file));
    EXPECT_EQ(state::selector().entry_count, 3);
    EXPECT_TRUE(fs::is_directory(scratch_folder()));
}

TEST(ScratchFolder, LivesInTheRuntimeFolderAndGoesWithTheProgram) {
    TempDirectory runtime{"vgapal-runtime"};
    const Environment xdg("XDG_RUNTIME_DIR", runtime.path().string());
    fs::path folder;
    {
        TestPc pc("Esc");
        state::selector().wanted_extension = "PRC";
        ASSERT_FALSE(error_of(files::select_file));
        folder = scratch_folder();
        EXPECT_EQ(folder.parent_path(), runtime.path());
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    }
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(fs::is_empty(runtime.path()));
}

}  // namespace
