// The batch commands for the fuzz targets: a command run in this process as the program runs it
// (its arguments parsed, its failures turned into messages and an exit status), standard input
// and output in memory, and a host folder for the files it reads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace fuzzing {

struct BatchRun {
    int status = -1;
    std::string output;  // standard output
    std::string errors;  // standard error
};

// `vgapal ARGS`, standard input holding `input`.
BatchRun run_batch(const std::vector<std::string>& args, std::span<const std::uint8_t> input = {});

// An empty host folder of the process's own for the files of one input (emptied on each call).
const std::filesystem::path& fresh_host_folder();
// Puts `bytes` into the host file `path`, replacing what was there.
void write_host_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace fuzzing
