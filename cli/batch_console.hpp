// What a batch command works with: where its standard output and its messages go, the clock of
// the printout, the parsed arguments, and its two kinds of failure.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "interchange/format_error.hpp"
#include "platform/dos/machine.hpp"

namespace cli {

struct BatchConsole {
    std::function<void(std::span<const std::uint8_t>)> write_output;
    std::ostream* errors = nullptr;
    std::function<platform::DateTime()> clock;
    // All of standard input (the file named "-").
    std::function<std::vector<std::uint8_t>()> read_input;
    // A progress line goes to the errors only when they are a terminal.
    bool errors_are_terminal = false;
    // A steady clock in seconds, to time a batch by.
    std::function<double()> seconds;
};

// Writes `text` on the console's output as it stands.
void write_text(BatchConsole& console, const std::string& text);

// Writes one line of a message on the console's errors, with one write: its control characters
// and malformed UTF-8 escaped, so that it stays one line whatever text it holds.
void message_line(BatchConsole& console, const std::string& line);

inline constexpr int kBatchDone = 0;
inline constexpr int kBatchFailed = 1;
inline constexpr int kBatchUsage = 2;

// Arguments that do not fit the command (exit status 2).
struct BatchUsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A file the command cannot work with (exit status 1): the error of the interchange formats too,
// so a command meets the failures of a format and its own alike.
using BatchError = interchange::FormatError;

struct BatchArguments {
    std::vector<std::string> operands;
    // "-o" (also --output), "--background", "--from", "--palette", "--format", "--levels",
    // "--to", "--avoid", "--map", "--allowed"
    std::map<std::string, std::string> values;
    // "--json", "--nearest", "--names", "--exact", "--plain", "-n" (also --no-clobber), "-v"
    // (also --verbose)
    std::set<std::string> flags;
    bool json = false;
    bool help = false;

    bool has(const std::string& option) const { return values.count(option) != 0; }
    const std::string& value(const std::string& option) const { return values.at(option); }
    bool flag(const std::string& name) const { return flags.count(name) != 0; }
};

// Options that take a value: "-o", "--background", "--from", "--palette", "--format",
// "--levels", "--to", "--avoid", "--map", "--allowed"; the others are flags, "--help" (-h) among
// them. `allowed` lists the options the command knows. "--" ends the options.
BatchArguments parse_batch_arguments(const std::vector<std::string>& args,
                                     const std::vector<std::string>& allowed);

}  // namespace cli
