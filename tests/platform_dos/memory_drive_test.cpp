// Drive C: kept in memory: the same file services, numbers, modes and errors as over a host
// directory, one directory only, and nothing of it on the host.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dos/dos.hpp"
#include "platform/dos/dos_drive.hpp"
#include "platform/dos/memory_area.hpp"
#include "platform/pc/run_time_error.hpp"
#include "tests/platform_dos/dos_test_helpers.hpp"
#include "tests/support/test_pc.hpp"

namespace {

using dos_test::error_of;
using platform::ErrorCode;

std::vector<std::uint8_t> bytes_of(const std::string& s) {
    return {s.begin(), s.end()};
}

struct MemoryPc {
    testing_support::TestPc pc;
    platform::MemoryArea& area;
    MemoryPc()
        : area((pc.machine().drive().keep_files_in_memory(), *pc.machine().drive().memory())) {}
};

TEST(MemoryDrive, FilesReadAndWriteAsOnTheHostButStayInMemory) {
    MemoryPc m;
    m.area.put("PICTURE.PCX", bytes_of("abcdef"));
    platform::open_binary("c:\\picture.pcx", 1, platform::Missing::Fail);
    EXPECT_EQ(platform::file_length(1), 6);
    EXPECT_EQ(platform::read_byte_or_end(1), 'a');
    platform::seek(1, 3);
    EXPECT_EQ(platform::read_bytes(1, 10), bytes_of("cdef"));
    EXPECT_EQ(platform::read_byte_or_end(1), -1);
    EXPECT_EQ(error_of([] { platform::read_byte(1); }), ErrorCode::InputPastEndOfFile);
    platform::seek(1, 2);
    platform::write_text(1, "XY");  // binary access writes in place
    platform::close_file(1);
    EXPECT_EQ(m.area.take("PICTURE.PCX"), bytes_of("aXYdef"));

    // A replaced file keeps its old bytes until the new one is closed whole.
    platform::open_replacing("PICTURE.PCX", 2);
    platform::write_text(2, "new");
    EXPECT_EQ(m.area.take("PICTURE.PCX"), bytes_of("aXYdef"));
    platform::close_all_files();
    EXPECT_EQ(m.area.take("PICTURE.PCX"), bytes_of("new"));
    platform::open_replacing("GONE.DZV", 3);
    platform::write_text(3, "part");
    platform::discard_open_files();
    EXPECT_FALSE(platform::file_exists("GONE.DZV"));

    platform::open_binary("MADE.BIN", 1);  // created empty, as DOS does
    platform::close_file(1);
    EXPECT_TRUE(platform::file_exists(".\\MADE.BIN"));
    platform::open_input("PICTURE.PCX", 1);
    EXPECT_EQ(platform::read_text_line(1), "new");
    EXPECT_EQ(error_of([] { platform::write_text(1, "x"); }), ErrorCode::BadFileMode);
    platform::close_file(1);
    platform::delete_file("MADE.BIN");
    EXPECT_FALSE(platform::file_exists("MADE.BIN"));
    EXPECT_TRUE(std::filesystem::is_empty(m.pc.root));  // nothing reached the host directory
}

TEST(MemoryDrive, AReaderGoesOnWhileAnotherFileOnTheSameBytesGrowsThem) {
    // The reader takes its bytes from the file's own memory, which the writer's growth moves.
    MemoryPc m;
    std::vector<std::uint8_t> start(100);
    for (std::size_t i = 0; i < start.size(); ++i) start[i] = static_cast<std::uint8_t>(i);
    m.area.put("SHARED.BIN", start);
    platform::open_binary("SHARED.BIN", 1, platform::Missing::Fail);
    platform::open_binary("SHARED.BIN", 2, platform::Missing::Fail);
    EXPECT_EQ(platform::read_byte_or_end(1), 0);  // its window is published from here on
    platform::seek(2, 101);
    std::vector<std::uint8_t> more(1 << 20);
    for (std::size_t i = 0; i < more.size(); ++i) more[i] = static_cast<std::uint8_t>(i * 7);
    platform::write_bytes(2, more);
    for (int i = 1; i < 100; ++i) ASSERT_EQ(platform::read_byte_or_end(1), i);
    EXPECT_EQ(platform::file_position(1), 101);
    platform::close_all_files();
    start.insert(start.end(), more.begin(), more.end());
    EXPECT_EQ(m.area.take_out("SHARED.BIN"), start);
    EXPECT_FALSE(m.area.contains("SHARED.BIN"));
}

TEST(MemoryDrive, OneDirectoryAndTheErrorsOfMissingFilesAndPaths) {
    MemoryPc m;
    m.area.put("A.PRC", bytes_of("1"));
    m.area.put("B.DZV", bytes_of("22"));
    EXPECT_EQ(platform::current_directory(), "C:\\");
    const auto listing = m.pc.machine().drive().list("C:\\", "*.*");
    ASSERT_EQ(listing.entries.size(), 2u);
    EXPECT_EQ(listing.entries[1].name, "B.DZV");
    EXPECT_EQ(listing.entries[1].size, 2);
    EXPECT_EQ(m.pc.machine().drive().list("", "*.PRC").entries.size(), 1u);
    EXPECT_TRUE(m.pc.machine().drive().is_directory("C:\\"));
    EXPECT_FALSE(m.pc.machine().drive().change_directory("GAME"));
    EXPECT_TRUE(m.pc.machine().drive().change_directory("\\"));
    EXPECT_EQ(error_of([] { platform::open_binary("NONE.PCX", 1, platform::Missing::Fail); }),
              ErrorCode::FileNotFound);
    EXPECT_EQ(error_of([] { platform::open_input("NONE.CDT", 1); }), ErrorCode::FileNotFound);
    EXPECT_EQ(error_of([] { platform::delete_file("NONE.CDT"); }), ErrorCode::FileNotFound);
    EXPECT_EQ(error_of([] { platform::open_binary("GAME\\A.PRC", 1); }), ErrorCode::PathNotFound);
    EXPECT_EQ(error_of([] { platform::open_binary("..\\A.PRC", 1); }), ErrorCode::PathNotFound);
    EXPECT_EQ(error_of([] { platform::open_binary("E:\\A.PRC", 1); }), ErrorCode::PathNotFound);
    EXPECT_EQ(error_of([] { platform::open_replacing("TOOLONGNAME.PRC", 1); }),
              ErrorCode::PathNotFound);
    // The scratch drive is a memory directory of its own.
    platform::open_replacing(platform::scratch_path("VELKOR.VID"), 1);
    platform::close_file(1);
    EXPECT_TRUE(platform::file_exists(platform::scratch_path("VELKOR.VID")));
    EXPECT_FALSE(m.area.contains("VELKOR.VID"));
}

}  // namespace
