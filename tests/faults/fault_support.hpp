// Helpers of the fault tests: the run-time error an operation raises, a directory's entries, and
// running a check as an unprivileged user so that file permissions hold even when the tests run
// as root.
#pragma once

#include <sys/types.h>

#include <chrono>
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

// A host file's bytes, and a host file written with them (its folders made).
std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path);
void write_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// Bytes 0, 1, 2, ... of a recognisable pattern.
std::vector<std::uint8_t> pattern(std::size_t size, std::uint8_t seed);

// Runs `check` in a child process as the user "nobody" when the tests run as root (root passes
// every permission check), else as the current user. `check` returns an empty text when all is
// well, else what went wrong; the result is that text, or a note when the child failed otherwise.
std::string run_unprivileged(const std::function<std::string()>& check);

// The built program, run as a shell runs it.
struct ProgramRun {
    int status = -1;          // exit status, or -1 when a signal ended it
    int signal = 0;           // the signal that ended it, if one did
    std::string output;       // standard output
    std::string errors;       // standard error
    long peak_memory_kb = 0;  // its largest resident set
    bool timed_out = false;   // ended by the test after the time limit
};

// A started program: its process and where its output goes.
struct StartedProgram {
    pid_t pid = -1;
    std::filesystem::path output, errors;
};

std::filesystem::path vgapal_binary();
// Starts `vgapal ARGS` in `cwd` with `env` ("NAME=value") added to the environment and no
// display; standard input is /dev/null.
StartedProgram start_vgapal(const std::vector<std::string>& args, const std::filesystem::path& cwd,
                            const std::vector<std::string>& env = {});
// Waits for the program; one still running after `limit` is killed (a hang the test reports).
ProgramRun finish(const StartedProgram& started,
                  std::chrono::milliseconds limit = std::chrono::seconds(60));
ProgramRun run_vgapal(const std::vector<std::string>& args, const std::filesystem::path& cwd,
                      const std::vector<std::string>& env = {},
                      std::chrono::milliseconds limit = std::chrono::seconds(60));

// Runs `check` in a child process with a private mount namespace and, mounted at `mount_point`,
// a tmpfs of `bytes` bytes; the result as run_unprivileged gives it. Nothing when this host
// cannot mount one (not root, or no namespaces): the caller falls back or skips, saying why.
std::optional<std::string> run_on_small_tmpfs(const std::filesystem::path& mount_point,
                                              std::size_t bytes,
                                              const std::function<std::string()>& check);

// Files and folders below `dir` whose name marks them as the program's temporaries.
std::vector<std::string> program_temporaries(const std::filesystem::path& dir);

}  // namespace fault_support
