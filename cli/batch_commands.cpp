// The batch commands' entry: finds the command, parses its arguments, runs it and turns its
// failures into messages on standard error and an exit status.
#include "cli/batch_commands.hpp"

#include <algorithm>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch_command_list.hpp"
#include "cli/command_line.hpp"
#include "cli/help_text.hpp"
#include "platform/dos/console_streams.hpp"
#include "platform/dos/host_files.hpp"
#include "platform/dos/shown_names.hpp"
#include "platform/pc/run_time_error.hpp"

namespace cli {

namespace {

// Returns a row of the table and sets `used` to the number of words its name takes, so that the
// caller can skip them: palette get a.pcx gives 2, info a.pcx gives 1. When nothing is found
// `used` is left as it was, so callers set it to 0 first.
const BatchCommand* find_command(const std::vector<std::string>& args, std::size_t& used) {
    if (args.empty()) return nullptr;
    for (const BatchCommand& command : batch_command_table()) {
        const std::string name = command.name;
        // For "palette get" the blank is at 7, so the words compared are the first 7 letters,
        // "palette", and what follows from 8 on, "get". The test of the size comes before args[1]
        // is read.
        const std::size_t blank = name.find(' ');
        if (blank == std::string::npos) {
            if (args[0] == name) {
                used = 1;
                return &command;
            }
        } else if (args.size() >= 2 && args[0] == name.substr(0, blank) &&
                   args[1] == name.substr(blank + 1)) {
            used = 2;
            return &command;
        }
    }
    return nullptr;
}

std::string command_help(const BatchCommand& command) {
    return usage_line("Usage: vgapal ", command.synopsis) + wrapped_text(command.help.description) +
           entry_list(command.help.options);
}

// "palette" alone, or with a word that is not get or put.
int palette_usage(const std::vector<std::string>& args, BatchConsole& console) {
    // run_batch() comes here after find_command() has failed, so args[0] is "palette" and a second
    // word, if there is one, is neither get nor put. Asking for help is a success with status 0;
    // anything else is a usage error.
    if (args.size() >= 2 && (args[1] == "--help" || args[1] == "-h")) {
        std::string text;
        for (const BatchCommand& command : batch_command_table()) {
            // rfind with a start of 0 can match at the very beginning alone, so this is a test for
            // the prefix. A further palette command in the table would appear here by itself, but
            // the message "needs get or put" below would have to be edited.
            if (std::string(command.name).rfind("palette ", 0) == 0) {
                text += command_help(command) + "\n";
            }
        }
        write_text(console, text);
        return kBatchDone;
    }
    report_batch_error(console, "palette",
                       args.size() < 2 ? "needs get or put" : "unknown word '" + args[1] + "'");
    message_line(console, "Try 'vgapal palette --help' for more information.");
    return kBatchUsage;
}

// The least number of letters put in, left out, changed or swapped with a neighbour that makes
// `a` into `b`.
std::size_t edit_distance(const std::string& a, const std::string& b) {
    // d[i][j] is the distance between the first i letters of `a` and the first j of `b`. The extra
    // row and column stand for the empty beginning, which takes i removals or j insertions to
    // reach and gives the loops their start.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t changed = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + changed});
            // Counts two swapped neighbours as one slip instead of two changes. For "exprot" and
            // "export" this applies at i = j = 5, where d[3][3] + 1 = 1 replaces 2. The tests of i
            // and j keep the indices from going below zero.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

}  // namespace

std::string unknown_command_text(const std::string& word) {
    // These two are handled by run_batch() itself and have no row in the table, so they are added
    // by hand.
    std::vector<std::string> names = {"help", "version"};
    for (const BatchCommand& command : batch_command_table()) {
        const std::string name = command.name;
        // A name without a blank is taken whole, as find() then gives npos. "palette" enters
        // twice, which does no harm because the search below keeps the first of equal distances.
        names.push_back(name.substr(0, name.find(' ')));
    }
    std::string nearest;
    std::size_t best = 3;  // at most two slips, and fewer than the word has letters
    for (const std::string& name : names) {
        const std::size_t distance = edit_distance(word, name);
        // The second test keeps very short words from matching by being replaced altogether: "di"
        // is 2 from "diff" but has just 2 letters, so nothing is suggested, while "dif" at
        // distance 1 is.
        if (distance < best && distance < word.size()) {
            best = distance;
            nearest = name;
        }
    }
    std::string text =
        "'" + platform::escaped_name(word) + "' is not a command, nor a file or folder here";
    if (!nearest.empty()) text += "; did you mean '" + nearest + "'?";
    std::string commands = batch_commands_help();
    if (!commands.empty() && commands.back() == '\n') commands.pop_back();
    return text + "\n" + commands;
}

// The kinds of error are tried in turn and the first that fits decides the text; whatever fits
// none gets its own what() behind the file's name. An empty `file` means that no name is put in
// front.
std::string failure_text(const std::exception& error, const std::string& file) {
    const std::string prefix = file.empty() ? "" : file + ": ";
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return prefix + platform::standard_message(platform::ErrorCode::OutOfMemory);
    if (const auto* host = dynamic_cast<const platform::HostFileError*>(&error)) {
        // No prefix is added to the error of a host file, whichever of its two texts is used; the
        // detail goes before the message when there is one.
        return host->detail().empty() ? host->message() : host->detail();
    }
    if (const auto* run_time = dynamic_cast<const platform::RunTimeError*>(&error)) {
        return prefix + run_time->message();
    }
    // Keeps a format error that already begins with the file's name from showing that name twice.
    if (dynamic_cast<const BatchError*>(&error) && !file.empty() &&
        std::string_view(error.what()).starts_with(file)) {
        return error.what();
    }
    return prefix + error.what();
}

void write_text(BatchConsole& console, const std::string& text) {
    // The span looks into `text` without copying it, so write_output must be done with the bytes
    // when it returns.
    console.write_output(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// The line end is added after the escaping, which would otherwise escape it too. `errors` is null
// in a new BatchConsole and must be set before the first message.
void message_line(BatchConsole& console, const std::string& line) {
    *console.errors << platform::printable_line(line) + "\n" << std::flush;
}

void report_batch_error(BatchConsole& console, const std::string& command,
                        const std::string& what) {
    message_line(console, "vgapal " + command + ": " + what);
}

bool is_batch_command(const std::string& name) {
    // "palette" needs naming here because the table holds it only with its second word, so the
    // loop would not find it alone.
    if (name == "palette" || name == "help" || name == "version") return true;
    for (const BatchCommand& command : batch_command_table()) {
        if (name == command.name) return true;
    }
    return false;
}

std::string batch_commands_help() {
    std::string text = "Commands (each runs without a window and exits):\n";
    for (const BatchCommand& command : batch_command_table()) {
        text += usage_line("  vgapal ", command.synopsis);
    }
    text +=
        "  vgapal help [COMMAND]\n"
        "  vgapal version\n"
        "'vgapal COMMAND --help' (or 'vgapal help COMMAND') describes a command.\n" +
        wrapped_text(std::string("Exit status of a command: ") + batch_exit_status_text());
    return text;
}

int run_batch(const std::vector<std::string>& args, BatchConsole& console) {
    if (!args.empty() && args[0] == "help") {
        std::size_t used = 0;
        // With "help" taken off, the rest is looked up like a command line, so help palette get
        // finds its row. No word, or one that is unknown, gets the general list, still with status
        // 0.
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        if (const BatchCommand* command = find_command(rest, used)) {
            write_text(console, command_help(*command));
        } else {
            write_text(console, batch_commands_help());
        }
        return kBatchDone;
    }
    if (!args.empty() && args[0] == "version") {
        write_text(console, version_text());
        return kBatchDone;
    }
    std::size_t used = 0;
    // The lookup stands before the try block because both handlers below name the command in their
    // messages.
    const BatchCommand* command = find_command(args, used);
    if (!command) {
        if (!args.empty() && args[0] == "palette") return palette_usage(args, console);
        report_batch_error(console, args.empty() ? "" : args[0], "unknown command");
        return kBatchUsage;
    }
    try {
        const BatchArguments parsed = parse_batch_arguments(
            std::vector<std::string>(args.begin() + static_cast<std::ptrdiff_t>(used), args.end()),
            command->options);
        // Tested after the whole line has been parsed, so a line the parser refuses gets the usage
        // message and not the help.
        if (parsed.help) {
            write_text(console, command_help(*command));
            return kBatchDone;
        }
        return command->run(parsed, console);
    } catch (const BatchUsageError& error) {
        // This handler must stay in front of the one for std::exception, from which
        // BatchUsageError derives; behind it, wrong arguments would end with status 1 instead of
        // 2.
        report_batch_error(console, command->name, error.what());
        message_line(console, std::string("Try 'vgapal ") + command->name +
                                  " --help' for more information.");
        return kBatchUsage;
    } catch (const std::exception& error) {
        report_batch_error(console, command->name, failure_text(error, ""));
    }
    return kBatchFailed;
}

// Empty tells the caller that no batch command was run. With argc below 2 there is no argv[1] to
// look at, so that test comes first.
std::optional<int> run_batch_command(int argc, char** argv) {
    if (argc < 2 || !is_batch_command(argv[1])) return std::nullopt;
    BatchConsole console;
    console.write_output = [](std::span<const std::uint8_t> bytes) {
        platform::write_standard_output(bytes);
    };
    console.errors = &std::cerr;
    console.clock = platform::host_local_time;
    console.read_input = platform::read_standard_input;
    console.errors_are_terminal = platform::standard_error_is_terminal();
    console.seconds = platform::steady_seconds;
    // Leaves out the program's name, so that args[0] is the command's word as run_batch() expects.
    return run_batch(std::vector<std::string>(argv + 1, argv + argc), console);
}

}  // namespace cli
