// The options of the vgapal command and their help text.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace cli {

struct CommandLine {
    bool headless = false;
    std::string keys_path;   // key script of the headless run
    std::string root = "/";  // host directory of drive C:
    std::string printer;     // where "LPT1:" goes; empty: a new file per printout
    int scale = 4;           // the window starts at scale x 320 x 240 (smaller if the display is)
    bool fullscreen = false;
    bool integer_scale = false;  // every pixel the same size, letterboxed, at any window size
    bool quiet = false;          // no notices (window or standard error)
    std::string start_at;  // a file or directory to start beside (the desktop's %f); empty: here
    bool help = false;
    bool version = false;
    bool keys_given = false;  // --keys was there, even with an empty SCRIPT
};

// An option of the vgapal command, as the parser, `vgapal --help` and the manual page know it:
// its names, the name of its value (nullptr for an option that takes none), what it does (the
// one text both the help and the manual page show), and what it sets.
struct ProgramOption {
    std::vector<std::string> names;  // "-q", "--quiet": the help shows them in this order
    const char* value;
    const char* text;
    void (*set)(CommandLine& options, const std::string& value);
};

// Every option, in the order the help lists them.
const std::vector<ProgramOption>& program_options();
// The option as the help shows it: "-q, --quiet", "--root DIR".
std::string help_term(const ProgramOption& option);

struct CommandLineError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// `args` without the program's name. Raises CommandLineError for an unknown option, a missing or
// bad value, or options that do not go together.
CommandLine parse_command_line(const std::vector<std::string>& args);

std::string version_text();

}  // namespace cli
