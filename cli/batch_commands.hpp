// The batch commands of the vgapal command (`vgapal import ...`, `vgapal palette get ...`): each
// runs to its end with no window and exits.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/batch_console.hpp"

namespace cli {

// Nothing when argv[1] names no command (the program proper then starts); otherwise the
// command's exit status: 0 done, 1 failed, 2 wrong arguments.
std::optional<int> run_batch_command(int argc, char** argv);

// `args` from the command's name on, with the console the command reports through.
int run_batch(const std::vector<std::string>& args, BatchConsole& console);
bool is_batch_command(const std::string& name);

// The commands' part of `vgapal --help`.
std::string batch_commands_help();

// What to tell a user whose first argument is a word that names neither a command nor a file:
// that it is no command, the command it is nearest to when one is a slip of the keys away
// ("exprot": export), and the list of commands.
std::string unknown_command_text(const std::string& word);

}  // namespace cli
