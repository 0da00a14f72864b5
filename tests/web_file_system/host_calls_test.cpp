// The host calls that behave alike on Linux and on the browser's in-memory file system, and the
// host-file layer's replacements on top of them: the same results whichever file system runs
// them (this folder's tests also run under node, on the page's file system).
#include "platform/dos/host_calls.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos/dos.hpp"
#include "platform/dos/host_files.hpp"
#include "platform/dos/host_files_beneath.hpp"
#include "tests/support/temp_directory.hpp"
#include "tests/support/test_pc.hpp"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// A duplicate of a descriptor is the same file, even of one made with O_EXCL (the browser's C
// library makes one by opening the path again: with O_EXCL kept, or a new file of mode 0, that
// would fail).
TEST(HostCalls, ADuplicateOfAFileMadeWithOExclIsTheSameFile) {
    testing_support::TempDirectory temp;
    const fs::path path = temp.path() / "new.bin";
    const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    ASSERT_GE(copy, 0) << "errno " << errno;
    ASSERT_EQ(::pwrite(copy, "abc", 3, 0), 3);
    char back[3] = {};
    EXPECT_EQ(::pread(fd, back, 3, 0), 3);
    EXPECT_EQ(std::string(back, 3), "abc");
    ::close(copy);
    ::close(fd);
    EXPECT_EQ(testing_support::read_host_file(path), (Bytes{'a', 'b', 'c'}));
}

TEST(HostCalls, ADuplicateOfAFolderOpensWhatIsInIt) {
    testing_support::TempDirectory temp;
    fs::create_directory(temp.path() / "inner");
    std::ofstream(temp.path() / "inner" / "x.txt") << "x";
    const int fd = ::open((temp.path() / "inner").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    ASSERT_GE(copy, 0) << "errno " << errno;
    struct stat st {};
    EXPECT_EQ(::fstatat(copy, "x.txt", &st, 0), 0);
    EXPECT_EQ(st.st_size, 1);
    ::close(copy);
    ::close(fd);
}

TEST(HostCalls, AFileRenamedOverAnotherLeavesOnlyItselfAndGoesForGoodWhenRemoved) {
    testing_support::TempDirectory temp;
    std::ofstream(temp.path() / "old.prc") << "old";
    std::ofstream(temp.path() / "new.tmp") << "new";
    const int dir = ::open(temp.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dir, 0);
    ASSERT_EQ(platform::rename_replacing(dir, "new.tmp", dir, "old.prc"), 0);
    EXPECT_EQ(testing_support::read_host_file(temp.path() / "old.prc"), (Bytes{'n', 'e', 'w'}));
    EXPECT_EQ(names_in(temp.path()), std::vector<std::string>{"old.prc"});
    ASSERT_EQ(::unlinkat(dir, "old.prc", 0), 0);
    ::close(dir);
    EXPECT_FALSE(fs::exists(temp.path() / "old.prc"));
    EXPECT_TRUE(names_in(temp.path()).empty());
}

TEST(HostCalls, ANewFileMayBeReadAndWrittenByItsOwner) {
    EXPECT_EQ(platform::new_file_mode() & 0600, 0600u);
    EXPECT_EQ(platform::new_file_mode() & ~0666u, 0u);
}

// Folders and files of unique names made one right after the other, as a batch makes its private
// folders and a run its journal: every one new (where the names come from a clock of whole
// milliseconds, the second of a millisecond fails).
TEST(HostCalls, UniqueFoldersAndFilesMadeInARowAreAllNew) {
    testing_support::TempDirectory root("vgapal-unique");
    std::vector<std::string> made;
    for (int i = 0; i < 40; ++i) {
        std::string folder = (root.path() / "f-XXXXXX").string();
        ASSERT_NE(platform::make_unique_folder(folder.data()), nullptr) << std::strerror(errno);
        struct stat st {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        made.push_back(fs::path(folder).filename().string());

        std::string file = (root.path() / "j-XXXXXX").string();
        const int fd = platform::make_unique_file(file.data(), O_CLOEXEC | O_APPEND);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        EXPECT_EQ(::write(fd, "x", 1), 1);
        ::close(fd);
        made.push_back(fs::path(file).filename().string());
    }
    std::vector<std::string> listed = names_in(root.path());
    std::sort(listed.begin(), listed.end());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(listed, made);
    EXPECT_EQ(std::adjacent_find(made.begin(), made.end()), made.end());
    std::string bad = (root.path() / "no-pattern").string();
    EXPECT_EQ(platform::make_unique_folder(bad.data()), nullptr);
}

TEST(HostFileReplacement, ANewFileIsReadableAndAReplacedOneNeverComesBack) {
    testing_support::TempDirectory temp;
    const fs::path path = temp.path() / "game.prc";
    platform::write_host_file_atomically(path, Bytes{1, 2, 3});
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, platform::new_file_mode());
    EXPECT_EQ(platform::read_whole_host_file(path), (Bytes{1, 2, 3}));

    platform::write_host_file_atomically(path, Bytes{4, 5});
    EXPECT_EQ(platform::read_whole_host_file(path), (Bytes{4, 5}));
    EXPECT_EQ(names_in(temp.path()), std::vector<std::string>{"game.prc"});
    fs::remove(path);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(names_in(temp.path()).empty());
}

TEST(HostFileReplacement, AFileBeneathAConfinedRootOpensThroughItsFolders) {
    testing_support::TempDirectory temp;
    const fs::path root = temp.path() / "drive";
    fs::create_directories(root / "demo" / "more");
    std::ofstream(root / "demo" / "more" / "a.prc") << "palette";
    const platform::HostRoot confined(root);
    const int fd = confined.open(root / "demo" / "more" / "a.prc", O_RDONLY);
    ASSERT_GE(fd, 0) << "errno " << errno;
    char back[7] = {};
    EXPECT_EQ(::read(fd, back, sizeof back), 7);
    ::close(fd);
    EXPECT_EQ(std::string(back, 7), "palette");
    EXPECT_LT(confined.open(root / ".." / "outside", O_RDONLY), 0);
}

// A file the program replaces through drive C: twice, read back and deleted, as the editor's
// save and the description files do.
TEST(DriveReplacement, AFileReplacedTwiceHoldsTheLastBytesAndIsGoneWhenDeleted) {
    testing_support::TestPc pc;
    for (const Bytes& bytes : {Bytes{1, 2, 3, 4}, Bytes{9, 8}}) {
        platform::open_replacing("C:\\PAL.PRC", 1);
        platform::write_bytes(1, bytes);
        platform::close_file(1);
        EXPECT_EQ(pc.read_file("PAL.PRC"), bytes);
    }
    EXPECT_EQ(names_in(pc.start_dir), std::vector<std::string>{"PAL.PRC"});
    platform::delete_file("C:\\PAL.PRC");
    EXPECT_FALSE(platform::file_exists("C:\\PAL.PRC"));
    EXPECT_FALSE(pc.exists("PAL.PRC"));
}

}  // namespace
