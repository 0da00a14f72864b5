// The stream conventions of the batch commands: "-" as a file to read is standard input and as
// an output standard output; -n (--no-clobber) keeps outputs that exist; -v (--verbose) names
// each file written on standard error; a batch of many files shows a progress line on a terminal.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/batch_console.hpp"
#include "platform/dos/host_files.hpp"

namespace cli {

inline constexpr const char* kStandardStream = "-";

bool is_standard_stream(const std::string& name);
// "standard input" for "-", else the name with its control characters and malformed UTF-8
// escaped (platform/dos/shown_names.hpp): how messages name a file.
std::string shown_name(const std::string& name);
inline std::string shown_name(const std::filesystem::path& name) {
    return shown_name(name.string());
}
// The bytes of the file `name`, or all of standard input for "-".
std::vector<std::uint8_t> read_operand(BatchConsole& console, const std::string& name);
// Refuses arguments that name standard input more than once: it can be read only once.
void check_standard_input_once(const BatchArguments& args, const std::vector<std::string>& options);

// Writes single output files for one command, following -n and -v.
class OutputFiles {
  public:
    OutputFiles(BatchConsole& console, const BatchArguments& args, const char* command);
    // `path` is an input of the command: no output may replace it.
    void reads(const std::filesystem::path& path);
    // Whether `path` is to be left as it is (-n and it exists); says so with -v.
    bool keeps(const std::filesystem::path& path) const;
    // The same without a word: whether -n leaves `path` as it is.
    bool would_keep(const std::filesystem::path& path) const;
    // With -v, the line "vgapal COMMAND: kept PATH" (else nothing).
    std::optional<std::string> kept_line(const std::filesystem::path& path) const;
    // Writes `bytes` to standard output for "-", else replaces `path` atomically unless it keeps
    // it or it is one of the inputs (refused); with -v names the file written.
    void write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
    // With -v, "vgapal COMMAND: wrote PATH".
    void written(const std::filesystem::path& path) const;
    // With -v, "vgapal COMMAND: kept PATH".
    void kept(const std::filesystem::path& path) const;

  private:
    BatchConsole& console_;
    const char* command_;
    bool no_clobber_;
    bool verbose_;
    platform::HostInputs inputs_;
};

// "vgapal import: 345 of 1000 files", rewritten in place on standard error while a batch runs,
// once it has run for a second, and only when standard error is a terminal. Cleared at the end.
class ProgressLine {
  public:
    ProgressLine(BatchConsole& console, const char* command, std::size_t total);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    // After each file: `done` files are done.
    void step(std::size_t done);
    // Takes the line off the screen before a message; the next step shows it again.
    void clear();

  private:
    BatchConsole& console_;
    const char* command_;
    std::size_t total_;
    double start_ = 0;
    double last_shown_ = 0;
    std::size_t shown_width_ = 0;
};

}  // namespace cli
