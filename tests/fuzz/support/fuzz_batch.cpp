// Batch commands run in memory for the fuzz targets.
#include "tests/fuzz/support/fuzz_batch.hpp"

#include <fstream>
#include <sstream>
#include <system_error>

#include "cli/batch_commands.hpp"
#include "tests/fuzz/support/fuzz_pc.hpp"

namespace fuzzing {

namespace fs = std::filesystem;

BatchRun run_batch(const std::vector<std::string>& args, std::span<const std::uint8_t> input) {
    BatchRun run;
    std::ostringstream errors;
    cli::BatchConsole console;
    console.write_output = [&](std::span<const std::uint8_t> bytes) {
        run.output.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    };
    console.errors = &errors;
    console.clock = [] { return platform::DateTime{}; };
    console.read_input = [&] { return std::vector<std::uint8_t>(input.begin(), input.end()); };
    console.seconds = [] { return 0.0; };
    run.status = cli::run_batch(args, console);
    run.errors = errors.str();
    return run;
}

const fs::path& fresh_host_folder() {
    static const fs::path folder = FuzzPc::get().root() / "host";
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    return folder;
}

void write_host_file(const fs::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzzing
