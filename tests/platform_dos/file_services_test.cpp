// The file services over a temporary drive: positions, errors, text lines, atomic replacement,
// injected faults, new-file names and the scratch drive.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/dos/dos.hpp"
#include "platform/dos/dos_drive.hpp"
#include "platform/pc/run_time_error.hpp"
#include "tests/platform_dos/dos_test_helpers.hpp"
#include "tests/support/test_pc.hpp"
#include "tests/support/time_limit.hpp"

namespace {

namespace fs = std::filesystem;
using platform::ErrorCode;
using platform::RunTimeError;
using testing_support::TestPc;

// Drives the platform file functions through numbered files opened under DOS names, then checks
// the outcome from the host's side. A test builds a TestPc before its first platform call, because
// the free functions act on the machine that object installs and lose it when the object goes.
// Content is seeded on the host with write_text or write_file, passes through open, read, write
// and close, and is compared with what the host folder holds afterwards. Failing calls run inside
// error_of, which hands back the ErrorCode they raised. File numbers are state shared between the
// calls, so a number must be closed or discarded before it is opened again.
std::vector<std::uint8_t> bytes_of(const std::string& s) {
    return {s.begin(), s.end()};
}

using dos_test::error_of;
using dos_test::names_in;

// In a file of six bytes position 1 is 'a', position 6 is 'f' and position 7 is where the next
// byte would be appended.
TEST(FileServices, BinaryAccessCountsFromOne) {
    TestPc pc;
    pc.write_text("data.bin", "abcdef");
    const platform::FileNumber f = platform::free_file_number();
    EXPECT_EQ(f, 1);
    platform::open_binary("DATA.BIN", f);
    // free_file_number reserves nothing by itself: the answer moves from 1 to 2 because number 1
    // has been opened in between.
    EXPECT_EQ(platform::free_file_number(), 2);
    EXPECT_EQ(platform::file_length(f), 6);
    EXPECT_EQ(platform::file_position(f), 1);
    platform::seek(f, 3);
    EXPECT_EQ(platform::read_byte(f), 'c');
    // Reading 'c' at 3 moved the position to 4, so three bytes are left of the ten asked for and a
    // short result is no error.
    EXPECT_EQ(platform::read_bytes(f, 10), bytes_of("def"));  // fewer at the end
    EXPECT_TRUE(platform::at_end(f));
    EXPECT_EQ(error_of([&] { platform::read_byte(f); }), ErrorCode::InputPastEndOfFile);
    // Position 0 lies before the first byte, so the seek itself raises and no later read is needed
    // to find out.
    EXPECT_EQ(error_of([&] { platform::seek(f, 0); }), ErrorCode::BadRecordNumber);
    // "XY" goes over 'b' and 'c' without moving the rest, giving "aXYdef".
    platform::seek(f, 2);
    platform::write_text(f, "XY");
    // One past the last byte is a legal place to write, and the byte put there grows the file from
    // 6 to 7.
    platform::seek(f, 7);
    platform::write_byte(f, 'g');
    EXPECT_EQ(platform::file_length(f), 7);
    platform::seek(f, 1);
    EXPECT_EQ(platform::read_bytes(f, 7), bytes_of("aXYdefg"));  // reads see buffered writes
    platform::close_file(f);
    EXPECT_EQ(pc.read_text("data.bin"), "aXYdefg");
}

// A missing file and a missing directory give different errors for open_input, while file_exists
// answers false to both and raises nothing.
TEST(FileServices, MissingFiles) {
    TestPc pc;
    EXPECT_EQ(error_of([] { platform::open_binary("NONE.PRC", 1, platform::Missing::Fail); }),
              ErrorCode::FileNotFound);
    EXPECT_EQ(error_of([] { platform::open_input("NONE.CDT", 1); }), ErrorCode::FileNotFound);
    EXPECT_EQ(error_of([] { platform::open_input("C:\\NODIR\\X.CDT", 1); }),
              ErrorCode::PathNotFound);
    EXPECT_EQ(error_of([] { platform::delete_file("NONE.CDT"); }), ErrorCode::FileNotFound);
    EXPECT_FALSE(platform::file_exists("NONE.CDT"));
    EXPECT_FALSE(platform::file_exists("C:\\NODIR\\X.CDT"));
    // Checked before the creating open below, so that a refused open which left an empty file
    // behind would show here.
    EXPECT_TRUE(names_in(pc.start_dir).empty());
    // As DOS does for binary access: a missing file is created empty.
    platform::open_binary("plumek.qz", 1);
    EXPECT_EQ(platform::file_length(1), 0);
    platform::close_all_files();
    EXPECT_TRUE(pc.exists("plumek.qz"));
}

// One error code covers a number that is not open, a number out of range, a number already in use
// and an access the open mode does not allow.
TEST(FileServices, BadFileNumbersAndModes) {
    TestPc pc;
    pc.write_text("a.txt", "x");
    EXPECT_EQ(error_of([] { platform::read_byte(3); }), ErrorCode::BadFileMode);
    EXPECT_EQ(error_of([] { platform::open_input("A.TXT", 0); }), ErrorCode::BadFileMode);
    // 0 and 256 are refused as numbers although A.TXT exists, so the number and not the file
    // causes the error.
    EXPECT_EQ(error_of([] { platform::open_input("A.TXT", 256); }), ErrorCode::BadFileMode);
    platform::open_input("A.TXT", 1);
    // An open number cannot be taken over by a second open; the first file keeps it, as the write
    // refused for input mode on the next line shows.
    EXPECT_EQ(error_of([] { platform::open_input("A.TXT", 1); }), ErrorCode::BadFileMode);
    EXPECT_EQ(error_of([] { platform::write_text(1, "y"); }), ErrorCode::BadFileMode);
    platform::open_replacing("B.TXT", 2);
    EXPECT_EQ(error_of([] { platform::read_byte(2); }), ErrorCode::BadFileMode);
    platform::close_all_files();
    EXPECT_EQ(pc.read_text("a.txt"), "x");
}

// The end is an ordinary result here, -1, where read_byte would raise; -1 cannot be mistaken for a
// byte, as bytes run from 0 to 255.
TEST(FileServices, ByteOrEndGivesTheBytesThenTheEnd) {
    TestPc pc;
    pc.write_text("d.pcx", "ab");
    platform::open_binary("D.PCX", 1, platform::Missing::Fail);
    EXPECT_EQ(platform::read_byte_or_end(1), 'a');
    EXPECT_EQ(platform::read_byte_or_end(1), 'b');
    EXPECT_EQ(platform::read_byte_or_end(1), -1);
    EXPECT_EQ(platform::read_byte_or_end(1), -1);
    EXPECT_EQ(platform::file_position(1), 3);  // the end moves nothing
    // -1 stands for the end alone: a number that is not open, or one open for replacing, still
    // raises.
    EXPECT_EQ(error_of([] { platform::read_byte_or_end(4); }), ErrorCode::BadFileMode);
    platform::open_replacing("E.PCX", 2);
    EXPECT_EQ(error_of([] { platform::read_byte_or_end(2); }), ErrorCode::BadFileMode);
    // Cut short on the host while open: the bytes the file had are past its end now.
    pc.write_text("f.pcx", "xyz");
    platform::open_binary("F.PCX", 3, platform::Missing::Fail);
    // The file had three bytes when it was opened, so position 1 is not its end, yet the host has
    // no byte to give. That must raise, since -1 would pass a damaged file off as a complete one.
    fs::resize_file(pc.start_dir / "f.pcx", 0);
    EXPECT_EQ(error_of([] { platform::read_byte_or_end(3); }), ErrorCode::InputPastEndOfFile);
    platform::close_all_files();
}

// The bytes read inline from a file's window and those read through the file layer are one
// sequence: positions, seeks, block reads and writes agree with the inline reads, across the
// window's edges, and a closed or reopened number reads nothing of its old file.
TEST(FileServices, InlineByteReadsAgreeWithTheFileLayer) {
    TestPc pc;
    constexpr int kSize = 200'000;  // three windows and a part
    std::vector<std::uint8_t> data(kSize);
    // 7 and 251 share no factor, so the values repeat only after 251 bytes and a read that is a
    // few places off gives a wrong value. Byte 36, for example, is 252 % 251 = 1.
    for (int i = 0; i < kSize; ++i)
        data[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7 % 251);
    pc.write_file("big.pcx", data);
    platform::open_binary("BIG.PCX", 1, platform::Missing::Fail);
    // Three windows and a part make 200'000 bytes, so a window is shorter than 66'667 bytes and
    // 70'000 reads cross at least one edge.
    for (int i = 0; i < 70'000; ++i) {
        ASSERT_EQ(platform::read_byte_or_end(1), data[static_cast<std::size_t>(i)]) << i;
        if (i % 9'973 == 0) {
            // Index i is position i + 1, and after reading it the file stands one further: 2 after
            // index 0, 9'975 after index 9'973.
            ASSERT_EQ(platform::file_position(1), i + 2);
        }
    }
    // The loop stopped after index 69'999. A file layer read takes index 70'000, a block read the
    // next three, and the inline read after them must go on at 70'004.
    EXPECT_EQ(platform::read_byte(1), data[70'000]);
    EXPECT_EQ(platform::read_bytes(1, 3),
              (std::vector<std::uint8_t>(data.begin() + 70'001, data.begin() + 70'004)));
    EXPECT_EQ(platform::read_byte_or_end(1), data[70'004]);
    platform::seek(1, 10);  // back into an earlier window
    // Position 10 is index 9, as positions count from one.
    EXPECT_EQ(platform::read_byte_or_end(1), data[9]);
    platform::write_byte(1, 0xEE);  // at position 11, seen by the next inline reads
    // The write moved the position on to 12, so the seek returns to the byte just written; the
    // read after it shows that index 11 was left alone.
    platform::seek(1, 11);
    EXPECT_EQ(platform::read_byte_or_end(1), 0xEE);
    EXPECT_EQ(platform::read_byte_or_end(1), data[11]);
    // This is the last byte but one, which leaves exactly two bytes before the end.
    platform::seek(1, kSize - 1);
    EXPECT_EQ(platform::read_byte_or_end(1), data[kSize - 2]);
    EXPECT_EQ(platform::read_byte_or_end(1), data[kSize - 1]);
    EXPECT_EQ(platform::read_byte_or_end(1), -1);
    EXPECT_TRUE(platform::at_end(1));
    // Reaching the end is not final: a seek back makes bytes available again.
    platform::seek(1, 5);
    EXPECT_EQ(platform::read_byte_or_end(1), data[4]);
    platform::close_file(1);
    EXPECT_EQ(error_of([] { platform::read_byte_or_end(1); }), ErrorCode::BadFileMode);
    // Number 1 is used again for a file of one byte. If bytes of BIG.PCX were still held for that
    // number, the second read would give one of them in place of -1.
    pc.write_text("small.pcx", "q");
    platform::open_binary("SMALL.PCX", 1, platform::Missing::Fail);
    EXPECT_EQ(platform::read_byte_or_end(1), 'q');
    EXPECT_EQ(platform::read_byte_or_end(1), -1);
    platform::close_all_files();
    EXPECT_EQ(error_of([] { platform::read_byte_or_end(1); }), ErrorCode::BadFileMode);
}

// A byte reader gives the bytes, end and errors read_byte_or_end gives, and leaves the file at
// the position its reads reached.
TEST(FileServices, ByteReaderReadsAsTheFileLayerDoes) {
    TestPc pc;
    constexpr int kSize = 140'000;  // across two window edges
    std::vector<std::uint8_t> data(kSize);
    for (int i = 0; i < kSize; ++i)
        data[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 13 % 253);
    pc.write_file("big.pcx", data);
    platform::open_binary("BIG.PCX", 1, platform::Missing::Fail);
    // One byte is taken first, so the reader has to start at the file's current position, 2, and
    // not at the beginning.
    EXPECT_EQ(platform::read_byte_or_end(1), data[0]);
    {
        // The reader lives in a block of its own, so it is gone before the file number is used
        // directly again.
        platform::ByteReader reader(1);
        for (int i = 1; i < 100'000; ++i)
            ASSERT_EQ(reader.next_or_end(), data[static_cast<std::size_t>(i)]) << i;
    }
    // One byte read before the reader and 99'999 through it make 100'000, so the next position is
    // 100'001.
    EXPECT_EQ(platform::file_position(1), 100'001);
    EXPECT_EQ(platform::read_byte_or_end(1), data[100'000]);
    platform::seek(1, kSize);
    {
        platform::ByteReader reader(1);
        EXPECT_EQ(reader.next_or_end(), data[kSize - 1]);
        EXPECT_EQ(reader.next_or_end(), -1);
        EXPECT_EQ(reader.next_or_end(), -1);
    }
    EXPECT_TRUE(platform::at_end(1));
    platform::close_file(1);
    // Construction and first read sit in one callable, so the test accepts the error from either
    // of them.
    EXPECT_EQ(error_of([] { platform::ByteReader(1).next_or_end(); }), ErrorCode::BadFileMode);
    EXPECT_EQ(error_of([] { platform::ByteReader(-3).next_or_end(); }), ErrorCode::BadFileMode);
    // Cut short on the host while open: the bytes the file had are past its end now.
    pc.write_file("cut.pcx", data);
    platform::open_binary("CUT.PCX", 2, platform::Missing::Fail);
    fs::resize_file(pc.start_dir / "cut.pcx", 10);
    EXPECT_EQ(error_of([] {
                  platform::ByteReader reader(2);
                  // Asks for as many bytes as the file had when opened, though ten remain. Which
                  // read raises is left open, as some bytes may already have been fetched; what
                  // counts is that one does.
                  for (int i = 0; i < kSize; ++i) reader.next_or_end();
              }),
              ErrorCode::InputPastEndOfFile);
    platform::close_all_files();
}

// The drive's own creations and deletions must show at once, while a file that the host adds is
// looked for only after forget_listings.
TEST(FileServices, PrivateDriveSeesEveryChangeOfItsOwn) {
    TestPc pc;
    pc.machine().drive().set_private(true);
    EXPECT_FALSE(platform::file_exists("NEW.DZV"));
    platform::open_replacing("NEW.DZV", 1);
    platform::write_text(1, "x");
    platform::close_file(1);
    EXPECT_TRUE(platform::file_exists("NEW.DZV"));
    platform::open_binary("MADE.BIN", 1);
    platform::close_file(1);
    EXPECT_TRUE(platform::file_exists("MADE.BIN"));
    platform::delete_file("NEW.DZV");
    EXPECT_FALSE(platform::file_exists("NEW.DZV"));
    // Asked before the host makes the file, so a remembered listing without HOST.PCX may exist and
    // has to be dropped below.
    EXPECT_FALSE(platform::file_exists("HOST.PCX"));
    pc.write_text("host.pcx", "y");
    pc.machine().drive().forget_listings();
    EXPECT_TRUE(platform::file_exists("HOST.PCX"));
    platform::open_input("HOST.PCX", 1);
    EXPECT_EQ(platform::read_text_line(1), "y");
    platform::close_file(1);
}

// A carriage return ends a line, with or without a line feed after it. A line feed alone is part
// of the text, so "three\nstill three" is one line; two CR LF pairs in a row give an empty line,
// and the last line needs no ending.
TEST(FileServices, TextLinesEndAtCarriageReturns) {
    TestPc pc;
    pc.write_text("t.cdt", "one\r\ntwo\rthree\nstill three\r\n\r\nlast");
    platform::open_input("T.CDT", 1);
    std::vector<std::string> lines;
    while (!platform::at_end(1)) lines.push_back(platform::read_text_line(1));
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three\nstill three", "", "last"}));
    EXPECT_EQ(error_of([] { platform::read_text_line(1); }), ErrorCode::InputPastEndOfFile);
    platform::close_file(1);
}

TEST(FileServices, ByteReadsStayQuick) {
    TestPc pc;
    pc.write_file("big.pcx", std::vector<std::uint8_t>(4 << 20, 7));
    platform::open_binary("BIG.PCX", 1, platform::Missing::Fail);
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t sum = 0;
    for (int i = 0; i < (4 << 20); ++i) sum += platform::read_byte(1);
    // 4'194'304 bytes of 7 add up to 29'360'128, so a loop that was quick because it skipped bytes
    // would fail here.
    EXPECT_EQ(sum, 7ull * (4 << 20));
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              testing_support::time_limit(std::chrono::seconds(3)));
    platform::close_file(1);
}

TEST(FileServices, ReplacingKeepsTheOldFileUntilClosedWhole) {
    TestPc pc;
    pc.write_text("hills.cdt", "old");
    ::chmod((pc.start_dir / "hills.cdt").c_str(), 0640);
    platform::open_replacing("HILLS.CDT", 1);
    platform::write_text(1, "new text");
    // The new text must not be visible under the real name while the file is still open.
    EXPECT_EQ(pc.read_text("hills.cdt"), "old");
    platform::close_file(1);
    EXPECT_EQ(pc.read_text("hills.cdt"), "new text");
    // The replacement carries the mode 0640 that the old file was given before the open.
    EXPECT_EQ(fs::status(pc.start_dir / "hills.cdt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A single name remains, so whatever held the new text until the close has been moved or
    // removed.
    EXPECT_EQ(names_in(pc.start_dir), (std::vector<std::string>{"hills.cdt"}));

    // The second round ends in a discard instead of a close, and the half-written text must vanish
    // without touching the file.
    platform::open_replacing("HILLS.CDT", 1);
    platform::write_text(1, "half");
    platform::discard_open_files();  // after a run-time error
    EXPECT_EQ(pc.read_text("hills.cdt"), "new text");
    EXPECT_EQ(names_in(pc.start_dir), (std::vector<std::string>{"hills.cdt"}));
}

TEST(FileServices, InjectedFaults) {
    for (const platform::FaultPlan plan :
         {platform::FaultPlan{-1, true}, platform::FaultPlan{10, false}}) {
        // Built anew for each plan, so neither the plan nor the open file of one round reaches the
        // next.
        TestPc pc;
        pc.write_text("hills.cdt", "old");
        platform::set_fault_plan(plan);
        platform::open_replacing("HILLS.CDT", 1);
        EXPECT_EQ(error_of([] {
                      // The four writes come to 16 bytes. One of them has to raise DiskFull, and
                      // the test does not fix which.
                      for (int i = 0; i < 4; ++i) platform::write_text(1, "0123");
                  }),
                  ErrorCode::DiskFull);
        // The failed write leaves cleaning up to the caller; after the discard the old content and
        // a single name must remain.
        platform::discard_open_files();
        EXPECT_EQ(pc.read_text("hills.cdt"), "old");
        EXPECT_EQ(names_in(pc.start_dir), (std::vector<std::string>{"hills.cdt"}));
    }
    TestPc fresh;  // a new machine starts without faults
    platform::open_replacing("A.TXT", 1);
    platform::write_text(1, std::string(100, 'a'));
    platform::close_file(1);
    EXPECT_EQ(fresh.read_text("A.TXT").size(), 100u);
}

TEST(FileServices, FileGoneAfterTheListing) {
    TestPc pc;
    pc.write_text("hill.prc", "x");
    // Asking first lets the drive list the file, so the removal below makes that listing out of
    // date and the open has to cope with it.
    EXPECT_TRUE(platform::file_exists("HILL.PRC"));
    fs::remove(pc.start_dir / "hill.prc");
    EXPECT_EQ(error_of([] { platform::open_input("HILL.PRC", 1); }), ErrorCode::FileNotFound);
}

// Host names that do not fit DOS are reached by alias: "My Long Hill" loses its spaces, keeps six
// letters and becomes MYLONG~1, and "sub dir" becomes SUBDIR~1. The name hill.prc fits and is
// simply matched without regard to case.
TEST(FileServices, PathsAreCaseInsensitiveAndUseAliases) {
    TestPc pc("", "game");
    pc.write_text("sub dir/My Long Hill.pcx", "pcx");
    pc.write_text("sub dir/hill.prc", "prc");
    EXPECT_EQ(platform::current_directory(), "C:\\GAME");
    for (const char* path :
         {"SUBDIR~1\\MYLONG~1.PCX", "subdir~1\\mylong~1.pcx", "C:\\GAME\\SUBDIR~1\\MYLONG~1.PCX",
          "\\game\\subdir~1\\..\\SUBDIR~1\\.\\MYLONG~1.PCX",
          "c:..\\GAME\\SUBDIR~1\\MYLONG~1.PCX"}) {
        platform::open_input(path, 1);
        EXPECT_EQ(platform::read_text_line(1), "pcx") << path;
        platform::close_file(1);
    }
    EXPECT_TRUE(platform::file_exists("SUBDIR~1\\HILL.PRC"));
    EXPECT_FALSE(platform::file_exists("SUBDIR~1/HILL.PRC"));  // a slash separates nothing
    EXPECT_FALSE(platform::file_exists("sub dir\\hill.prc"));  // the host name is not an alias
    EXPECT_EQ(platform::host_path_of("SUBDIR~1\\MYLONG~1.PCX"),
              pc.start_dir / "sub dir" / "My Long Hill.pcx");
}

TEST(FileServices, NewFilesTakeTheNameOfTheFileBeside) {
    TestPc pc;
    pc.write_text("hill.prc", "p");
    pc.write_text("My Long Hill.pcx", "x");
    platform::open_binary("HILL.CDT", 1);
    platform::open_replacing("MYLONG~1.DZV", 2);
    platform::close_all_files();
    platform::open_replacing("NEWONE.TXT", 1);
    platform::close_file(1);
    // The expected order is by character code, which puts capitals before small letters.
    EXPECT_EQ(names_in(pc.start_dir),
              (std::vector<std::string>{"My Long Hill.dzv", "My Long Hill.pcx", "NEWONE.TXT",
                                        "hill.cdt", "hill.prc"}));
    // And they are found again under the names the program used.
    EXPECT_TRUE(platform::file_exists("HILL.CDT"));
    EXPECT_TRUE(platform::file_exists("MYLONG~1.DZV"));
    EXPECT_TRUE(platform::file_exists("MYLONG~1.PCX"));
    EXPECT_EQ(error_of([] { platform::open_replacing("BAD*NAME.TXT", 1); }),
              ErrorCode::PathNotFound);
}

TEST(FileServices, ScratchDriveIsPrivateAndGoesWithTheMachine) {
    {
        TestPc pc;
        const std::string path = platform::scratch_path("tplrs");
        EXPECT_EQ(path, "T:\\tplrs");
        platform::open_replacing(path, 1);
        platform::write_text(1, "listing");
        platform::close_file(1);
        platform::open_input("T:\\TPLRS", 1);  // the name does not depend on case
        EXPECT_EQ(platform::read_text_line(1), "listing");
        platform::close_file(1);
        // Kept in memory: no host folder holds it, the drive's least of all.
        EXPECT_EQ(error_of([&] { platform::host_path_of(path); }), ErrorCode::PathFileAccessError);
        EXPECT_TRUE(names_in(pc.start_dir).empty());
        EXPECT_TRUE(platform::file_exists(path));
        platform::delete_file("t:\\tplrs");
        EXPECT_FALSE(platform::file_exists(path));
        // Made again after the deletion so that a scratch file exists when the machine goes;
        // without it the check on the next machine would prove nothing.
        platform::open_replacing(path, 1);
        platform::close_file(1);
    }
    TestPc next;
    EXPECT_FALSE(platform::file_exists(platform::scratch_path("tplrs")));
}

TEST(FileServices, ReadOnlyFilesCanBeReadButNotWritten) {
    EXPECT_TRUE(dos_test::with_permissions([] {
        TestPc pc;
        pc.write_text("ro.prc", "palette");
        ::chmod((pc.start_dir / "ro.prc").c_str(), 0444);
        // The results are gathered in one flag and returned, so the EXPECT_TRUE around
        // with_permissions reports them together.
        bool ok = true;
        // Binary access normally allows writing, yet the open succeeds on a read-only file; the
        // refusal comes with the first write.
        platform::open_binary("RO.PRC", 1);
        ok &= platform::read_text_line(1) == "palette";
        ok &= error_of([] { platform::write_text(1, "x"); }) == ErrorCode::PathFileAccessError;
        platform::close_file(1);
        ::chmod(pc.start_dir.c_str(), 0555);
        // In a folder without write permission no name can be added, so both opens that would
        // create NEW.CDT must fail.
        ok &= error_of([] { platform::open_replacing("NEW.CDT", 1); }) ==
              ErrorCode::PathFileAccessError;
        ok &=
            error_of([] { platform::open_binary("NEW.CDT", 1); }) == ErrorCode::PathFileAccessError;
        ::chmod(pc.start_dir.c_str(), 0755);
        // The folder is writable again by now, which removing anything from it requires. The
        // listing shows that neither refused open left a file.
        ok &= names_in(pc.start_dir) == std::vector<std::string>{"ro.prc"};
        return ok;
    }));
}

// Opening a FIFO for reading normally blocks until a writer comes, so an open that did not refuse
// it could hang the test instead of failing it.
TEST(FileServices, OnlyRegularFilesOpen) {
    TestPc pc;
    ASSERT_EQ(::mkfifo((pc.start_dir / "pipe").c_str(), 0600), 0);
    fs::create_directory(pc.start_dir / "dir");
    EXPECT_EQ(error_of([] { platform::open_input("PIPE", 1); }), ErrorCode::PathFileAccessError);
    EXPECT_EQ(error_of([] { platform::open_binary("DIR", 1); }), ErrorCode::PathFileAccessError);
    EXPECT_EQ(error_of([] { platform::delete_file("DIR"); }), ErrorCode::PathFileAccessError);
}

}  // namespace
