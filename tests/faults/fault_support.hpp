// Helpers of the fault tests: the run-time error an operation raises, a directory's entries, and
// running a check as an unprivileged user so that file permissions hold even when the tests run
// as root.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/pc/run_time_error.hpp"

namespace fault_support {

// The code of the run-time error `operation` raises, or nothing when it returns. Files left open
// by the failure are discarded, as the program's top level does.
std::optional<platform::ErrorCode> error_of(const std::function<void()>& operation);

// Names of the entries of a host directory, recursively, with their sizes and bytes' checksum:
// any change to what is there shows as a difference.
std::set<std::string> snapshot(const std::filesystem::path& dir);

// Bytes 0, 1, 2, ... of a recognisable pattern.
std::vector<std::uint8_t> pattern(std::size_t size, std::uint8_t seed);

// Runs `check` in a child process as the user "nobody" when the tests run as root (root passes
// every permission check), else as the current user. `check` returns an empty text when all is
// well, else what went wrong; the result is that text, or a note when the child failed otherwise.
std::string run_unprivileged(const std::function<std::string()>& check);

}  // namespace fault_support
