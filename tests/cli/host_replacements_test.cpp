// Replacing several host files with one sync: nothing is seen before commit(), a discarded
// replacement leaves the old file and no temporary, a committed one keeps the old permissions.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/dos/host_files.hpp"
#include "tests/support/batch_test_support.hpp"

namespace {

using batch_test::bytes_of;
using batch_test::Scratch;

// Stages new contents for files in a scratch directory and checks the directory before commit(),
// after it, and when the staging object is destroyed uncommitted. mode_of keeps only the
// permission bits, so a regular file's 0100640 compares as 0640.
mode_t mode_of(const std::filesystem::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}

TEST(HostFileReplacements, PlacesFilesOnlyOnCommitAndDropsThemOtherwise) {
    Scratch s;
    s.write("old.dzv", bytes_of("old"));
    ::chmod(s.path("old.dzv").c_str(), 0640);
    {
        platform::HostFileReplacements staged;
        staged.stage(s.path("old.dzv"), bytes_of("dropped"));
        staged.stage(s.path("new.dzv"), bytes_of("dropped"));
        // The name matches whatever its case: OLD.DZV finds the staged old.dzv.
        EXPECT_TRUE(staged.stages(s.path("OLD.DZV")));
        EXPECT_FALSE(staged.stages(s.path("old.pcx")));
        EXPECT_EQ(s.read_text("old.dzv"), "old");
    }
    // The destructor ran at the end of the block above; a temporary left behind would appear in
    // this list.
    EXPECT_EQ(s.names(), std::vector<std::string>{"old.dzv"});

    platform::HostFileReplacements staged;
    staged.stage(s.path("old.dzv"), bytes_of("new contents"));
    staged.stage(s.path("new.dzv"), bytes_of("second"));
    EXPECT_EQ(s.read_text("old.dzv"), "old");
    EXPECT_TRUE(staged.commit().empty());
    EXPECT_EQ(staged.size(), 0u);
    EXPECT_EQ(s.read_text("old.dzv"), "new contents");
    EXPECT_EQ(s.read_text("new.dzv"), "second");
    EXPECT_EQ(mode_of(s.path("old.dzv")), 0640u);
    EXPECT_EQ(s.names(), (std::vector<std::string>{"new.dzv", "old.dzv"}));
}

TEST(HostFileReplacements, StagingIntoAMissingDirectoryFailsAtOnce) {
    Scratch s;
    platform::HostFileReplacements staged;
    EXPECT_THROW(staged.stage(s.path("none/x.dzv"), bytes_of("x")), platform::HostFileError);
    // The failed stage() adds no entry, so the commit() below has nothing to place and reports no
    // failure.
    EXPECT_EQ(staged.size(), 0u);
    EXPECT_TRUE(staged.commit().empty());
}

}  // namespace
