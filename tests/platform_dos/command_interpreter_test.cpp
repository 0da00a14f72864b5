// The command interpreter: the listing layout, cd in every form the program uses, del, COPY,
// refused lines, and the line length limit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <cstdlib>
#include <filesystem>

#include "platform/dos/dir_listing.hpp"
#include "platform/dos/dos.hpp"
#include "tests/platform_dos/dos_test_helpers.hpp"
#include "tests/support/test_pc.hpp"
#include "tests/support/time_limit.hpp"

namespace {

namespace fs = std::filesystem;
using dos_test::error_of;
using dos_test::names_in;
using platform::ErrorCode;
using testing_support::TestPc;

class UtcTime : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        old_tz_ = tz ? tz : "";
        had_tz_ = tz != nullptr;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    void TearDown() override {
        if (had_tz_) {
            ::setenv("TZ", old_tz_.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

  private:
    std::string old_tz_;
    bool had_tz_ = false;
};

// 2026-12-22 13:30 UTC.
void set_time(const fs::path& p) {
    const timespec times[2] = {{1797946200, 0}, {1797946200, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0) << p;
}

std::string listing_of(const std::string& command) {
    const std::string path = platform::scratch_path("tplrs");
    platform::run_command(command + path);
    std::string text;
    if (platform::file_exists(path)) {
        const platform::FileNumber file = platform::free_file_number();
        platform::open_input(path, file);
        const std::vector<std::uint8_t> bytes =
            platform::read_bytes(file, static_cast<std::size_t>(platform::file_length(file)));
        platform::close_file(file);
        text.assign(bytes.begin(), bytes.end());
    }
    platform::run_command("del " + path);
    return text;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

using Listing = UtcTime;

TEST_F(Listing, LayoutOfASmallDirectory) {
    TestPc pc("", "game");
    pc.write_file("hill.prc", std::vector<std::uint8_t>(768, 1));
    pc.write_text("My Long Hill.pcx", "0123456789");
    pc.write_text(".hidden", "secret");
    pc.write_text("x; touch pwned", "");
    fs::create_directory(pc.start_dir / "sub");
    fs::create_directory(pc.start_dir / "Zeta Dir");
    for (const char* name :
         {"hill.prc", "My Long Hill.pcx", "x; touch pwned", "sub", "Zeta Dir", ""})
        set_time(pc.start_dir / name);
    set_time(pc.root);
    const std::vector<std::string> lines = lines_of(listing_of("dir  >"));
    const std::vector<std::string> expected = {
        " Volume in drive C has no label",
        " Volume Serial Number is 1987-0425",
        " Directory of C:\\GAME",
        "",
        ".            <DIR>      12-22-26   1:30p",
        "..           <DIR>      12-22-26   1:30p",
        "SUB          <DIR>      12-22-26   1:30p",
        "ZETADI~1     <DIR>      12-22-26   1:30p",
        "HILL     PRC        768 12-22-26   1:30p",
        "MYLONG~1 PCX         10 12-22-26   1:30p",
        "X_TOUC~1              0 12-22-26   1:30p",
        "      3 file(s)     778 bytes",
    };
    ASSERT_EQ(lines.size(), expected.size() + 1) << ::testing::PrintToString(lines);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << i;
    EXPECT_EQ(lines.back().rfind("      4 dir(s)  ", 0), 0u) << lines.back();
    EXPECT_EQ(lines.back().substr(lines.back().size() - 11), " bytes free");
    EXPECT_FALSE(fs::exists(pc.start_dir / "pwned"));
    EXPECT_FALSE(pc.exists("tplrs"));
}

TEST_F(Listing, HeadingsAndTotalsCarryNoExtensionMark) {
    TestPc pc;
    const std::string text = listing_of("dir  >");
    for (const std::string& line : lines_of(text)) {
        for (const char* mark : {" PRC", " PCX", " CDT", " DZV", "<DIR>"})
            EXPECT_EQ(line.find(mark), std::string::npos) << line;
    }
    EXPECT_NE(text.find(" Directory of C:\\\r\n"), std::string::npos);  // the root, no dots
    EXPECT_EQ(text.find("\r\n."), std::string::npos);
}

TEST_F(Listing, PatternListsOnlyMatches) {
    TestPc pc("", "game");
    pc.write_text("plumek.qz", "t");
    pc.write_text("other.prc", "p");
    fs::create_directory(pc.start_dir / "sub");
    const std::vector<std::string> lines = lines_of(listing_of("dir  *.qz >"));
    ASSERT_EQ(lines.size(), 7u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[2], " Directory of C:\\GAME");
    EXPECT_EQ(lines[4].substr(0, 23), "PLUMEK   QZ           1");
    EXPECT_EQ(lines[5], "      1 file(s)     1 bytes");
    // One blank after dir is taken as well.
    EXPECT_EQ(lines_of(listing_of("DIR *.QZ >")).size(), 7u);
}

TEST_F(Listing, UnreadableDirectoryListsNoEntries) {
    EXPECT_TRUE(dos_test::with_permissions([] {
        TestPc pc("", "locked");
        pc.write_text("hill.prc", "p");
        ::chmod(pc.start_dir.c_str(), 0311);  // can enter, cannot read
        const std::vector<std::string> lines = lines_of(listing_of("dir  >"));
        ::chmod(pc.start_dir.c_str(), 0755);
        return lines.size() == 6 && lines[2] == " Directory of C:\\LOCKED" &&
               lines[4] == "      0 file(s)     0 bytes";
    }));
}

TEST_F(Listing, ReadOnlyDirectoryIsListedAndNothingIsCreatedInIt) {
    EXPECT_TRUE(dos_test::with_permissions([] {
        TestPc pc("", "ro");
        pc.write_text("hill.prc", "p");
        ::chmod(pc.start_dir.c_str(), 0555);
        const std::string text = listing_of("dir  >");
        const bool ok = text.find("HILL     PRC") != std::string::npos &&
                        names_in(pc.start_dir) == std::vector<std::string>{"hill.prc"};
        ::chmod(pc.start_dir.c_str(), 0755);
        return ok;
    }));
}

TEST_F(Listing, TenThousandEntries) {
    TestPc pc;
    for (int i = 0; i < 10000; ++i)
        pc.write_text("a long picture name " + std::to_string(i) + ".pcx", "");
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::string> lines = lines_of(listing_of("dir  >"));
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              testing_support::time_limit(std::chrono::seconds(2)));
    EXPECT_EQ(lines.size(), 10000u + 6u);
}

TEST(Commands, ChangeDirectoryInEveryForm) {
    TestPc pc("", "game");
    fs::create_directories(pc.start_dir / "sub.ext");
    fs::create_directories(pc.start_dir / "inner");
    fs::create_directories(pc.start_dir / "Long Directory");
    const auto cd = [](const std::string& line) {
        platform::run_command(line);
        return platform::current_directory();
    };
    EXPECT_EQ(cd("cd INNER.       "), "C:\\GAME\\INNER");
    EXPECT_EQ(cd("CD .."), "C:\\GAME");
    EXPECT_EQ(cd("cd SUB.EXT     "), "C:\\GAME\\SUB.EXT");
    EXPECT_EQ(cd("cd\\"), "C:\\");
    EXPECT_EQ(cd("CD .."), "C:\\");  // at the root: refused
    EXPECT_EQ(cd("cd C:\\GAME"), "C:\\GAME");
    EXPECT_EQ(cd("cd LONGDI~1.    "), "C:\\GAME\\LONGDI~1");
    EXPECT_EQ(cd("cd "), "C:\\GAME\\LONGDI~1");
    EXPECT_EQ(cd("cd"), "C:\\GAME\\LONGDI~1");
    EXPECT_EQ(cd("cd MISSING.    "), "C:\\GAME\\LONGDI~1");
    EXPECT_EQ(cd("cd T:\\"), "C:\\GAME\\LONGDI~1");
    EXPECT_EQ(cd("Cd c:\\game\\inner"), "C:\\GAME\\INNER");
    EXPECT_EQ(cd("chdir \\"), "C:\\");
    // The process's own directory is never changed.
    EXPECT_NE(fs::current_path(), pc.root);
}

TEST(Commands, RefusedLinesChangeNothing) {
    TestPc pc;
    pc.write_text("x; touch pwned", "keep");
    pc.write_text("a.txt", "keep");
    const std::vector<std::string> lines = {"touch pwned",
                                            "echo hi > pwned",
                                            "dir  > pwned; touch pwned2",
                                            "del a.txt; touch pwned",
                                            "cd $(touch pwned)",
                                            "copy a.txt pwned | more",
                                            "format c:",
                                            "dir /w > pwned",
                                            "del *.txt",
                                            "dirx",
                                            "",
                                            "rm -rf a.txt",
                                            "`touch pwned`",
                                            "copy a.txt+a.txt pwned",
                                            "del \"x; touch pwned\"",
                                            "\"del\" a.txt"};
    for (const std::string& line : lines) platform::run_command(line);
    EXPECT_EQ(names_in(pc.root), (std::vector<std::string>{"a.txt", "x; touch pwned"}));
    EXPECT_EQ(pc.read_text("a.txt"), "keep");
    EXPECT_EQ(platform::current_directory(), "C:\\");
}

TEST(Commands, LinesOver124CharactersAreIllegal) {
    TestPc pc;
    EXPECT_EQ(error_of([] { platform::run_command("cd " + std::string(122, 'A')); }),
              ErrorCode::IllegalFunctionCall);
    platform::run_command("cd " + std::string(121, 'A'));  // 124: refused quietly
    EXPECT_EQ(platform::current_directory(), "C:\\");
}

TEST(Commands, DelRemovesOneFile) {
    TestPc pc;
    pc.write_text("tplrs", "user's own");
    pc.write_text("My Long Name.txt", "x");
    platform::run_command("del MYLONG~1.TXT");
    platform::run_command("del missing.txt");
    EXPECT_EQ(names_in(pc.root), (std::vector<std::string>{"tplrs"}));
    platform::run_command("del " + platform::scratch_path("tplrs"));  // the scratch one only
    EXPECT_EQ(pc.read_text("tplrs"), "user's own");
}

TEST(Commands, CopyIsExactAndReplaces) {
    TestPc pc("", "game");
    std::vector<std::uint8_t> starter(70000);
    for (std::size_t i = 0; i < starter.size(); ++i) starter[i] = static_cast<std::uint8_t>(i * 7);
    pc.write_file("Starter Colours.cdt", starter);
    pc.write_text("hill.prc", "p");
    pc.write_text("hill.cdt", "old");
    platform::run_command("COPY C:\\GAME\\STARTE~1.CDT C:\\GAME\\HILL.CDT > NUL");
    EXPECT_EQ(pc.read_file("hill.cdt"), starter);
    fs::remove(pc.start_dir / "hill.cdt");
    platform::run_command("copy STARTE~1.CDT hill.CDT >nul");  // a new file beside hill.prc
    EXPECT_EQ(pc.read_file("hill.cdt"), starter);
    EXPECT_EQ(names_in(pc.start_dir),
              (std::vector<std::string>{"Starter Colours.cdt", "hill.cdt", "hill.prc"}));
}

TEST(Commands, FailingCopyLeavesTheTargetAlone) {
    TestPc pc;
    pc.write_text("hill.cdt", "old");
    pc.write_text("starter.cdt", std::string(5000, 's'));
    platform::run_command("COPY MISSING.CDT HILL.CDT > NUL");
    EXPECT_EQ(pc.read_text("hill.cdt"), "old");
    platform::run_command("COPY HILL.CDT C:\\HILL.CDT > NUL");  // onto itself
    EXPECT_EQ(pc.read_text("hill.cdt"), "old");
    // A full disk is the machine's condition: it ends the copy with its own message.
    platform::set_fault_plan({1000, false});
    EXPECT_EQ(error_of([] { platform::run_command("COPY STARTER.CDT HILL.CDT > NUL"); }),
              ErrorCode::DiskFull);
    platform::set_fault_plan({});
    EXPECT_EQ(pc.read_text("hill.cdt"), "old");
    EXPECT_EQ(names_in(pc.root), (std::vector<std::string>{"hill.cdt", "starter.cdt"}));
    EXPECT_EQ(platform::free_file_number(), 1);  // nothing left open
}

TEST(Commands, StartDirectoryBelowHiddenDirectoryIsReachable) {
    TestPc pc("", ".config/vgapal work");
    pc.write_text("hill.prc", "p");
    const std::string start = platform::current_directory();
    EXPECT_EQ(start, "C:\\CONFIG~1\\VGAPAL~1");
    platform::run_command("cd\\");
    pc.write_text("../../.other/x", "");
    // The way back to the start is listed; other hidden directories are not.
    const std::string root = listing_of("dir  >");
    EXPECT_NE(root.find("CONFIG~1     <DIR>"), std::string::npos) << root;
    EXPECT_EQ(root.find("OTHER"), std::string::npos) << root;
    platform::run_command("cd " + start);
    EXPECT_EQ(platform::current_directory(), start);
    EXPECT_TRUE(platform::file_exists("HILL.PRC"));
}

}  // namespace
