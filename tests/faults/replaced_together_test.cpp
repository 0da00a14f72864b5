// Files replaced together (a palette and its descriptions): both new ones are in place or
// neither, whatever fails on the way, and nothing of the program's is left behind; palette put
// --names replaces its two files so.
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

// Each case first makes the commit fail at the second file and expects the first back unchanged,
// then restores the start and expects the same pair to go through.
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
    // The cases differ in what has to be undone: with no old hills.cdt there is nothing to put
    // back for it, and a hard-linked hills.prc has to get its old bytes back in the same inode.
    for (const Case& c :
         {Case{"a new one beside an old one", false, false}, Case{"two old ones", true, false},
          Case{"one of them hard-linked", true, true}}) {
        SCOPED_TRACE(c.what);
        // The cases share one directory, so the files of the case before are cleared first.
        // remove_all accepts names that do not exist.
        for (const fs::path& p : {a, b, dir.path() / "alias.prc"}) fs::remove_all(p);
        write_bytes(a, old);
        if (c.links) fs::create_hard_link(a, dir.path() / "alias.prc");
        if (c.b_exists) write_bytes(b, old);
        {
            // The second cannot be placed: a folder has come where it goes.
            platform::HostFileReplacements both;
            // Both files are staged while their places are still free, so the failure falls in
            // commit_together and not in stage.
            both.stage(a, new_a);
            both.stage(b, new_b);
            fs::remove(b);
            // A file cannot be renamed over a directory, and the inner folder keeps this one from
            // being removed as an empty one.
            fs::create_directories(b / "inside");
            EXPECT_THROW(both.commit_together(), platform::HostFileError);
        }
        // `both` has been destroyed by now, so the check for temporaries below also covers what
        // its destructor does.
        EXPECT_EQ(read_bytes(a), old);
        // The folder in the way must survive as well: the commit may not clear it to make room.
        EXPECT_TRUE(fs::is_directory(b));
        EXPECT_EQ(fault_support::program_temporaries(dir.path()), std::vector<std::string>{});
        fs::remove_all(b);
        // Puts hills.cdt back as the case describes it, so the commit that should succeed starts
        // from the same state as the failed one.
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
            // The second name shows the new bytes only if the inode itself was rewritten; after a
            // rename it would still show the old ones.
            EXPECT_EQ(read_bytes(dir.path() / "alias.prc"), new_a);
        }
        EXPECT_EQ(fault_support::program_temporaries(dir.path()), std::vector<std::string>{});
    }
}

// The same promise tested through the whole program: a run with a fault in its environment must
// leave both files as they were, and then the same command without the fault must change both.
TEST(ReplacedTogether, PutNamesChangesBothFilesOrNeither) {
    struct Case {
        std::string what;
        std::vector<std::string> fault;
        bool descriptions_there;  // hills.cdt is there before
        bool linked;              // hills.prc has a second name (it changes in place)
    };
    const Case cases[] = {
        {"the new description file cannot be placed",
         fault_support::with_failing_placing("hills.cdt"), false, false},
        {"the description file cannot be replaced",
         fault_support::with_failing_placing("hills.cdt"), true, false},
        {"the same, the palette file changed in place",
         fault_support::with_failing_placing("hills.cdt"), true, true},
        {"the folder cannot be synced", fault_support::with_failing_folder_syncs(), true, false},
    };
    const std::vector<std::string> put = {"palette", "put",      "hills.prc",
                                          "--from",  "grey.gpl", "--names"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fault_support::UserFolder u;
        const fs::path prc = u.path / "hills.prc", cdt = u.path / "hills.cdt";
        const auto old_palette = read_bytes(prc);
        const std::vector<std::uint8_t> old_descriptions(84, 'd');
        if (c.descriptions_there) write_bytes(cdt, old_descriptions);
        if (c.linked) fs::create_hard_link(prc, u.path / "alias.prc");
        // The fault goes into a copy, so u.env stays free of it for the second run.
        std::vector<std::string> env = u.env;
        env.insert(env.end(), c.fault.begin(), c.fault.end());

        const fault_support::ProgramRun failed = fault_support::run_vgapal(put, u.path, env);
        EXPECT_EQ(failed.status, 1) << failed.errors;
        EXPECT_EQ(read_bytes(prc), old_palette);
        if (c.linked) {
            EXPECT_EQ(read_bytes(u.path / "alias.prc"), old_palette);
        }
        if (c.descriptions_there) {
            EXPECT_EQ(read_bytes(cdt), old_descriptions);
        } else {
            // A description file that was not there before must not appear when the command fails.
            EXPECT_FALSE(fs::exists(cdt));
        }
        EXPECT_EQ(fault_support::program_temporaries(u.path), std::vector<std::string>{});

        // Without the fault both change: the grey of the GIMP palette and its name.
        const fault_support::ProgramRun done = fault_support::run_vgapal(put, u.path, u.env);
        ASSERT_EQ(done.status, 0) << done.errors;
        const auto new_palette = read_bytes(prc);
        // Stops here on a wrong size, since the next check counts back 768 bytes from the end.
        ASSERT_EQ(new_palette.size(), old_palette.size());
        // These are the first three bytes of the palette, one colour: offsets 232 to 234 in a file
        // of 1000 bytes.
        EXPECT_EQ(std::vector<std::uint8_t>(new_palette.end() - 768, new_palette.end() - 765),
                  (std::vector<std::uint8_t>{2, 2, 2}));
        if (c.linked) {
            EXPECT_EQ(read_bytes(u.path / "alias.prc"), new_palette);
        }
        const auto descriptions = read_bytes(cdt);
        // The name is followed by blanks: "grey" and two of them make the six bytes compared, so
        // none of the old 'd' bytes may show through there.
        EXPECT_EQ(std::string(descriptions.begin(), descriptions.begin() + 6), "grey  ");
        EXPECT_EQ(fault_support::program_temporaries(u.path), std::vector<std::string>{});
    }
}

}  // namespace
