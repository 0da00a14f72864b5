// The batch commands, one procedure each, and their help texts.
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "cli/batch_console.hpp"
#include "cli/help_text.hpp"

namespace cli {

int batch_import(const BatchArguments& args, BatchConsole& console);
int batch_export(const BatchArguments& args, BatchConsole& console);
int batch_palette_get(const BatchArguments& args, BatchConsole& console);
int batch_palette_put(const BatchArguments& args, BatchConsole& console);
int batch_print(const BatchArguments& args, BatchConsole& console);
int batch_info(const BatchArguments& args, BatchConsole& console);
int batch_remap(const BatchArguments& args, BatchConsole& console);
int batch_usage(const BatchArguments& args, BatchConsole& console);
int batch_check(const BatchArguments& args, BatchConsole& console);
int batch_diff(const BatchArguments& args, BatchConsole& console);

// What a command's help and the manual page say of it: its description (paragraphs, one a
// line) and each of its options (the term as the help spells it, "-o, --output OUT").
struct CommandHelp {
    std::string description;
    std::vector<HelpEntry> options;
};

struct BatchCommand {
    const char* name;                  // "import", "palette get", ...
    std::vector<std::string> options;  // the options it takes, as its arguments are parsed
    const char* synopsis;
    CommandHelp help;
    int (*run)(const BatchArguments&, BatchConsole&);
};

const std::vector<BatchCommand>& batch_command_table();

// The options every command that writes files takes (-n, -v): the manual page tells them once.
const std::vector<HelpEntry>& batch_write_options();

// The exit statuses of a command, as `vgapal help` and the manual page tell them.
const char* batch_exit_status_text();

// The message of a failure while working on `file` (empty: none in particular).
std::string failure_text(const std::exception& error, const std::string& file);
// Writes "vgapal COMMAND: what" to the console's errors.
void report_batch_error(BatchConsole& console, const std::string& command, const std::string& what);

}  // namespace cli
