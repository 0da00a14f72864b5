// Host names apart from case: the entry a name stands for, from a listing read once and kept
// current with the files the caller makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/dos/host_files.hpp"
#include "tests/support/temp_directory.hpp"

namespace {

namespace fs = std::filesystem;

void touch(const fs::path& path) {
    std::ofstream(path) << "x";
}

TEST(HostNamesIgnoringCase, TheExactNameFirstThenTheLeastOfTheNamesApartFromCase) {
    const testing_support::TempDirectory dir;
    const fs::path& d = dir.path();
    for (const char* name : {"Hill.PCX", "hill.prc", "HILL.prc", "other.txt"}) touch(d / name);
    fs::create_directory(d / "Sub");
    fs::create_symlink(d / "gone", d / "link.dzv");
    platform::HostNamesIgnoringCase names;
    struct Case {
        const char* wanted;
        const char* found;
    };
    const Case cases[] = {
        {"other.txt", "other.txt"},  // there as it stands: no listing needed
        {"HILL.PCX", "Hill.PCX"},   {"hill.prc", "hill.prc"},
        {"Hill.Prc", "HILL.prc"},   {"sub", "Sub"},
        {"LINK.DZV", "link.dzv"},   {"new.dzv", "new.dzv"},
    };
    for (const Case& c : cases) EXPECT_EQ(names.name_of(d, c.wanted), c.found) << c.wanted;
    EXPECT_TRUE(names.holds_file(d, "other.txt"));
    EXPECT_FALSE(names.holds_file(d, "OTHER.TXT"));  // the name as it stands
    EXPECT_FALSE(names.holds_file(d, "Sub"));
    EXPECT_FALSE(names.holds_file(d, "link.dzv"));  // a link to nothing
    fs::create_symlink(d / "other.txt", d / "good.lnk");
    EXPECT_EQ(platform::host_name_ignoring_case(d, "GOOD.LNK"), "good.lnk");
}

TEST(HostNamesIgnoringCase, ListedOnceAndKeptCurrentByTheFilesTheCallerMakes) {
    const testing_support::TempDirectory dir;
    const fs::path& d = dir.path();
    touch(d / "a.pcx");
    platform::HostNamesIgnoringCase names;
    EXPECT_EQ(names.name_of(d, "A.DZV"), "A.DZV");  // listed now
    touch(d / "a.dzv");                             // behind the listing's back
    EXPECT_EQ(names.name_of(d, "A.DZV"), "A.DZV");
    EXPECT_FALSE(names.holds_file(d, "a.dzv"));
    names.added(d, "a.dzv");
    EXPECT_EQ(names.name_of(d, "A.DZV"), "a.dzv");
    EXPECT_TRUE(names.holds_file(d, "a.dzv"));
    names.added(d, "a.dzv");  // once is enough
    touch(d / "A.DZV");
    names.added(d, "A.DZV");
    EXPECT_EQ(names.name_of(d, "A.DZV"), "A.DZV");
    EXPECT_EQ(names.name_of(d, "a.Dzv"), "A.DZV");  // the least of the two
    names.clear();
    touch(d / "B.cdt");
    EXPECT_EQ(names.name_of(d, "b.CDT"), "B.cdt");  // listed again
}

TEST(HostNamesIgnoringCase, AManyNamesCallerHasTheFolderListedAtItsFirstLookUp) {
    const testing_support::TempDirectory dir;
    const fs::path& d = dir.path();
    touch(d / "A.PCX");
    platform::HostNamesIgnoringCase names;
    names.list_at_first_look();
    EXPECT_EQ(names.name_of(d, "A.PCX"), "A.PCX");  // listed now, though it is there as it stands
    touch(d / "B.PCX");                             // behind the listing's back
    EXPECT_EQ(names.name_of(d, "b.pcx"), "b.pcx");
    EXPECT_TRUE(names.may_hold(d, "A.PCX"));
    EXPECT_FALSE(names.may_hold(d, "B.PCX"));
    EXPECT_FALSE(names.may_hold(d, "a.pcx"));       // the name as it stands
    EXPECT_TRUE(names.may_hold(d / "other", "X"));  // a folder not listed may hold anything
}

}  // namespace
