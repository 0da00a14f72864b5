// The scratch drive, where the listing and the screen save live, is kept in memory: a tmp cleaner,
// a missing or full temporary folder cannot reach it, and nothing of it lands on the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/screen_save.hpp"
#include "files/file_selector.hpp"
#include "platform/dos/dos.hpp"
#include "platform/pc/screen.hpp"
#include "platform/pc/types.hpp"
#include "state/program_state.hpp"
#include "tests/faults/fault_support.hpp"
#include "tests/support/scoped_variable.hpp"
#include "tests/support/temp_directory.hpp"
#include "tests/support/test_pc.hpp"

namespace {

namespace fs = std::filesystem;
using fault_support::error_of;
using testing_support::ScopedVariable;
using testing_support::TempDirectory;
using testing_support::TestPc;

std::vector<fs::path> files_under(const fs::path& root) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(ScratchDrive, ListingAndScreenSaveTouchNoTemporaryFolder) {
    TestPc pc("Esc Esc");  // its drive first, in the host's usual temporary folder
    TempDirectory runtime{"vgapal-runtime"};
    const ScopedVariable xdg("XDG_RUNTIME_DIR", runtime.path().string());
    // A temporary folder that a tmp cleaner removed, or that was never there.
    const ScopedVariable tmp("TMPDIR", (runtime.path() / "gone").string());
    pc.write_file("HILL.PRC", std::vector<std::uint8_t>(768, 1));
    const std::vector<fs::path> before = files_under(pc.root);
    state::selector().wanted_extension = "PRC";
    ASSERT_FALSE(error_of(files::select_file));
    EXPECT_EQ(state::selector().entry_count, 3);
    platform::set_screen_mode(platform::mode::Graphics320x200x256);
    editor::save_screen();
    EXPECT_TRUE(platform::file_exists(state::screen_save().screen_save_path));
    ASSERT_FALSE(error_of(files::select_file));  // listed again over the first listing
    EXPECT_TRUE(fs::is_empty(runtime.path()));
    EXPECT_EQ(files_under(pc.root), before);  // nor on the drive
}

}  // namespace
