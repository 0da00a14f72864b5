// The standard message for what the host runs out of: memory exhaustion is "Out of memory",
// never the name of a C++ exception, however little memory there is.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "cli/batch_command_list.hpp"
#include "tests/faults/fault_support.hpp"
#include "tests/support/temp_directory.hpp"

namespace {

TEST(Messages, MemoryExhaustionIsOutOfMemory) {
    EXPECT_EQ(cli::failure_text(std::bad_alloc(), "hill.pcx"), "hill.pcx: Out of memory");
    EXPECT_EQ(cli::failure_text(std::bad_alloc(), ""), "Out of memory");
}

// Memory limits from just enough for the program to start up to a few MiB more: wherever the
// memory runs out, the program ends with "Out of memory" (or does its work), never with the C++
// run time's own words or a signal.
TEST(Messages, MemoryJustAboveWhatStartUpNeedsIsOutOfMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: a limit on it cannot "
                    "be tried";
#else
    testing_support::TempDirectory dir{"vgapal-memory"};
    fault_support::write_bytes(dir.path() / "hills.prc", fault_support::pattern(1000, 1));
    std::ofstream descriptions(dir.path() / "hills.cdt");
    for (int i = 0; i < 256; ++i) descriptions << "colour\r\n";
    descriptions.close();
    std::ofstream(dir.path() / "keys") << "Enter Down Down Enter R Esc \"n\" Enter Esc";
    const std::vector<std::string> env{"TMPDIR=" + dir.path().string(),
                                       "XDG_CACHE_HOME=" + dir.path().string()};
    const auto run_within = [&](long kib, const std::vector<std::string>& args) {
        return fault_support::run_vgapal(args, dir.path(), env, std::chrono::seconds(60), [kib] {
            const rlim_t bytes = static_cast<rlim_t>(kib) * 1024;
            struct rlimit limit {
                bytes, bytes
            };
            ::setrlimit(RLIMIT_AS, &limit);
        });
    };
    // The least limit at which the program's own code runs at all: below it the loader fails
    // (status 127) or falls over.
    const auto reaches_the_program = [&](long kib) {
        const auto run = run_within(kib, {"--version"});
        return run.status != 127 && run.signal != SIGSEGV && run.signal != SIGBUS;
    };
    long low = 1024, high = 1024 * 1024;
    ASSERT_TRUE(reaches_the_program(high));
    while (high - low > 8) {
        const long middle = (low + high) / 2;
        (reaches_the_program(middle) ? high : low) = middle;
    }
    for (long kib = high; kib < high + 6 * 1024; kib += 32) {
        // Drive C: is the test's folder alone, whose DOS names no other test changes.
        for (const auto& args : {std::vector<std::string>{"--version"},
                                 std::vector<std::string>{"--root", dir.path().string(),
                                                          "--headless", "--keys", "keys"},
                                 std::vector<std::string>{"info", "hills.prc"}}) {
            const auto run = run_within(kib, args);
            SCOPED_TRACE(std::to_string(kib) + " KiB, " + args[0] + ": " + run.errors);
            EXPECT_EQ(run.signal, 0);
            EXPECT_EQ(run.errors.find("terminate called"), std::string::npos);
            if (run.status == 1) {
                EXPECT_NE(run.errors.find("Out of memory"), std::string::npos);
            }
        }
    }
#endif
}

}  // namespace
