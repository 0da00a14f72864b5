// The standard message for what the host runs out of: memory exhaustion is "Out of memory",
// never the name of a C++ exception.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "cli/batch_command_list.hpp"

namespace {

TEST(Messages, MemoryExhaustionIsOutOfMemory) {
    EXPECT_EQ(cli::failure_text(std::bad_alloc(), "hill.pcx"), "hill.pcx: Out of memory");
    EXPECT_EQ(cli::failure_text(std::bad_alloc(), ""), "Out of memory");
}

}  // namespace
