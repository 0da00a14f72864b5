// Files replaced together (a palette and its descriptions): both new ones are in place or
// neither, whatever fails on the way, and nothing of the program's is left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/host_files.hpp"
#include "tests/faults/fault_support.hpp"
#include "tests/support/temp_directory.hpp"

namespace {

namespace fs = std::filesystem;
using fault_support::pattern;
using fault_support::read_bytes;
using fault_support::write_bytes;

TEST(ReplacedTogether, BothOrNeither) {
    testing_support::TempDirectory dir{"vgapal-together"};
    const fs::path a = dir.path() / "hills.prc", b = dir.path() / "hills.cdt";
    const auto old = pattern(1000, 1);
    const auto new_a = pattern(1000, 2), new_b = pattern(300, 3);
    struct Case {
        std::string what;
        bool b_exists;  // whether hills.cdt is there before
        bool links;     // hills.prc has a second name (it changes in place)
    };
    for (const Case& c :
         {Case{"a new one beside an old one", false, false}, Case{"two old ones", true, false},
          Case{"one of them hard-linked", true, true}}) {
        SCOPED_TRACE(c.what);
        for (const fs::path& p : {a, b, dir.path() / "alias.prc"}) fs::remove_all(p);
        write_bytes(a, old);
        if (c.links) fs::create_hard_link(a, dir.path() / "alias.prc");
        if (c.b_exists) write_bytes(b, old);
        {
            // The second cannot be placed: a folder has come where it goes.
            platform::HostFileReplacements both;
            both.stage(a, new_a);
            both.stage(b, new_b);
            fs::remove(b);
            fs::create_directories(b / "inside");
            EXPECT_THROW(both.commit_together(), platform::HostFileError);
        }
        EXPECT_EQ(read_bytes(a), old);
        EXPECT_TRUE(fs::is_directory(b));
        EXPECT_EQ(fault_support::program_temporaries(dir.path()), std::vector<std::string>{});
        fs::remove_all(b);
        if (c.b_exists) write_bytes(b, old);
        {
            platform::HostFileReplacements both;
            both.stage(a, new_a);
            both.stage(b, new_b);
            EXPECT_NO_THROW(both.commit_together());
        }
        EXPECT_EQ(read_bytes(a), new_a);
        EXPECT_EQ(read_bytes(b), new_b);
        if (c.links) {
            EXPECT_EQ(read_bytes(dir.path() / "alias.prc"), new_a);
        }
        EXPECT_EQ(fault_support::program_temporaries(dir.path()), std::vector<std::string>{});
    }
}

}  // namespace
