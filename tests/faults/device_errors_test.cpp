// A disk that fails under the program: a directory whose listing fails with an I/O error is an
// error ("Device I/O error"), not a folder without files; a folder the user may not read still
// lists empty (see permissions_test.cpp); new files that cannot be made durable are not put in
// place.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "files/file_selector.hpp"
#include "interchange/pcx_writer.hpp"
#include "platform/pc/run_time_error.hpp"
#include "state/program_state.hpp"
#include "tests/faults/fault_support.hpp"
#include "tests/support/temp_directory.hpp"
#include "tests/support/test_pc.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::TestPc;

TEST(DeviceErrors, AListingThatFailsIsAnErrorNotAnEmptyFolder) {
    // The PC and its files are made here, so that this process removes them afterwards: under
    // the fault the folder could not be listed to be removed.
    TestPc pc("Esc");
    pc.write_file("FOO.PRC", fault_support::pattern(768, 1));
    state::selector().wanted_extension = "PRC";
    EXPECT_EQ(fault_support::run_with_syscall_faults(
                  {{SYS_getdents64, EIO}},
                  [] {
                      const auto error = fault_support::error_of(files::select_file);
                      if (!error) return std::string("the selector showed the folder");
                      const std::string message = platform::standard_message(*error);
                      return message == "Device I/O error" ? std::string() : message;
                  }),
              "");
}

// The disk fails to make the new files durable, whether a file is synced alone or a batch's many
// by their file system: each is a failure (status 1, "Input/output error"), and none is put in
// place or said to be written.
TEST(DeviceErrors, NewFilesThatCannotBeSyncedAreNotPlaced) {
    struct Case {
        const char* what;
        int pictures;
        fault_support::SyscallFault fault;
    };
    const Case cases[] = {
        {"one file, its sync", 1, {SYS_fsync, EIO}},
        {"a batch, its file system's sync", 40, {SYS_syncfs, EIO}},
        {"a batch, one file's writes",
         40,
         {SYS_sync_file_range, EIO, 3, SYNC_FILE_RANGE_WAIT_AFTER}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDirectory dir{"vgapal-sync-faults"};
        std::vector<std::string> args{"import", "-v", "-o", "out"};
        for (int i = 0; i < c.pictures; ++i) {
            const std::string name = "p" + std::to_string(i) + ".pcx";
            fault_support::write_bytes(
                dir.path() / name,
                interchange::encode_export_pcx(
                    fault_support::pattern(1200 * 47, static_cast<std::uint8_t>(i)),
                    std::vector<std::uint8_t>(768, 9)));
            args.push_back(name);
        }
        fs::create_directory(dir.path() / "out");
        const std::vector<std::string> env{"TMPDIR=" + dir.path().string(),
                                           "XDG_CACHE_HOME=" + dir.path().string()};
        EXPECT_EQ(fault_support::run_with_syscall_faults(
                      {c.fault},
                      [&] {
                          const auto run = fault_support::run_vgapal(args, dir.path(), env);
                          if (run.status != 1) return "status " + std::to_string(run.status);
                          int failed = 0;
                          for (std::size_t at = run.errors.find("Input/output error");
                               at != std::string::npos;
                               at = run.errors.find("Input/output error", at + 1))
                              ++failed;
                          if (failed != c.pictures)
                              return std::to_string(failed) + " failures told: " + run.errors;
                          if (run.errors.find(": wrote ") != std::string::npos)
                              return "said it wrote: " + run.errors;
                          if (!fs::is_empty(dir.path() / "out"))
                              return std::string("a file was put in place");
                          return std::string();
                      }),
                  "");
    }
}

}  // namespace
