// Helpers of the batch tests: a scratch host directory, running the batch commands with their
// output caught, running outside tools (Pillow, ImageMagick, netpbm) and reading their answers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/batch_console.hpp"
#include "platform/dos/machine.hpp"
#include "tests/support/temp_directory.hpp"

namespace batch_test {

// A fresh host directory, removed afterwards.
class Scratch {
  public:
    Scratch();
    ~Scratch();
    std::filesystem::path path(const std::string& name) const { return dir / name; }
    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    void write_text(const std::string& name, const std::string& text) const;
    std::vector<std::uint8_t> read(const std::string& name) const;
    std::string read_text(const std::string& name) const;
    bool exists(const std::string& name) const;
    std::vector<std::string> names() const;  // every entry, sorted

  private:
    testing_support::TempDirectory temp_{"vgapal-batch-test"};

  public:
    std::filesystem::path dir;
};

// The clock of every printout in these tests.
platform::DateTime fixed_time();

struct BatchRun {
    int status = -1;
    std::string output;
    std::string errors;
};
// Runs `vgapal ARGS...` in this process, with the current directory set to `cwd`.
BatchRun run(const std::vector<std::string>& args, const std::filesystem::path& cwd);
// The console a run sees beyond its output: standard input, whether standard error is a
// terminal, and a steady clock (by default one that steps 0.5 s at each reading).
struct ConsoleSetting {
    std::vector<std::uint8_t> input;
    bool terminal = false;
    double seconds_per_reading = 0.5;
};
BatchRun run(const std::vector<std::string>& args, const std::filesystem::path& cwd,
             const ConsoleSetting& setting);

// Runs a shell command; its standard output, and the exit status through `status`.
std::string shell_output(const std::string& command, int* status = nullptr);
// Runs a shell command line of outside tools (ImageMagick, netpbm) that must succeed: a fatal
// failure, with the command and all it printed, when it does not. Call it inside
// ASSERT_NO_FATAL_FAILURE so that the test stops there too.
void run_tool(const std::string& command);
// Runs a Python program (with Pillow) given as text; its standard output. Fails the test when
// the program fails.
std::string python(const std::string& program);
// The same with `json` (the text of info --json) read by Python's json module into `info`
// before the program runs.
std::string python_on_json(const std::string& json, const std::string& program);
std::string quoted(const std::filesystem::path& path);
// Reads a GIMP palette with Pillow's reader and compares it with `levels` ("r,g,b,..." of 256
// colours); "ok" when they agree. Pillow's reader gives each header line of the file a palette
// slot of its own, so the colours may start a few entries late there; the entries it has must
// match in order.
std::string pillow_gpl_check(const std::filesystem::path& gpl, const std::string& levels);

// A deterministic palette of 6-bit levels and a PRC file holding it behind `front` bytes.
std::vector<std::uint8_t> six_bit_palette(int seed);
std::vector<std::uint8_t> prc_file(const std::vector<std::uint8_t>& palette, std::size_t front);
// The levels of a palette of 6-bit levels as the export widens them (0 stays 0, v becomes
// 4v + 3), written here and not by the program: "r,g,b,..." for a Python list.
std::string widened_levels(const std::vector<std::uint8_t>& palette);

// 1200 x 47 colour indices, every index 0..255 present.
std::vector<std::uint8_t> background_pixels(int seed);

std::vector<std::uint8_t> bytes_of(const std::string& text);

}  // namespace batch_test
