// A disk that fails under the program: a directory whose listing fails with an I/O error is an
// error ("Device I/O error"), not a folder without files; a folder the user may not read still
// lists empty (see permissions_test.cpp).
#include <gtest/gtest.h>
#include <sys/syscall.h>

#include <cerrno>
#include <string>

#include "files/file_selector.hpp"
#include "platform/pc/run_time_error.hpp"
#include "state/program_state.hpp"
#include "tests/faults/fault_support.hpp"
#include "tests/support/test_pc.hpp"

namespace {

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

}  // namespace
