// The vgapal command's options, one table that the parser, `vgapal --help` and the manual page
// read; both "--option VALUE" and "--option=VALUE" work.
#include "cli/command_line.hpp"

#include <charconv>
#include <optional>
#include <system_error>

namespace cli {

namespace {

constexpr int kMaxScale = 16;

// Splits "--name=value" into its name and value.
std::pair<std::string, std::optional<std::string>> split_option(const std::string& arg) {
    const std::size_t equals = arg.find('=');
    if (arg.rfind("--", 0) != 0 || equals == std::string::npos) return {arg, std::nullopt};
    return {arg.substr(0, equals), arg.substr(equals + 1)};
}

int parse_scale(const std::string& text) {
    int scale = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, scale);
    if (text.empty() || ec != std::errc{} || ptr != end || scale < 1 || scale > kMaxScale) {
        throw CommandLineError("--scale needs a whole number from 1 to " +
                               std::to_string(kMaxScale) + ", not '" + text + "'");
    }
    return scale;
}

const ProgramOption* find_option(const std::string& name) {
    for (const ProgramOption& option : program_options()) {
        for (const std::string& known : option.names) {
            if (name == known) return &option;
        }
    }
    return nullptr;
}

}  // namespace

const std::vector<ProgramOption>& program_options() {
    static const std::vector<ProgramOption> table{
        {{"--root"},
         "DIR",
         "The host directory shown as drive C: (default /). Every path is resolved beneath it, "
         "so a symbolic link in it that leads out of it is neither listed nor opened. The "
         "current directory (or FILE) must lie inside it.",
         [](CommandLine& options, const std::string& value) {
             if (value.empty()) throw CommandLineError("--root needs a directory");
             options.root = value;
         }},
        {{"--printer"},
         "TARGET",
         "Where printouts (F6 in the editor) go: a file they are appended to (a FIFO or a "
         "device is opened without waiting), or \"|COMMAND ARGS\" to pipe each printout to a "
         "command run without a shell, as in --printer \"|lp -d office\". A command must have "
         "finished, and a FIFO or device must have taken the printout, within 30 seconds; "
         "otherwise the printout ends with \"Device timeout\" (the command is ended). The "
         "window keeps drawing and taking keys meanwhile. By default each printout is a new "
         "file in ~/.local/share/vgapal/printouts ($XDG_DATA_HOME/vgapal/printouts when that "
         "is set).",
         [](CommandLine& options, const std::string& value) { options.printer = value; }},
        {{"--scale"},
         "N",
         "Start with a window of N times 320 x 240 pixels and the information line under it "
         "(N from 1 to 16; default 4, 1280 x 980, or the largest that fits the display).",
         [](CommandLine& options, const std::string& value) {
             options.scale = parse_scale(value);
         }},
        {{"--fullscreen"},
         nullptr,
         "Start in full screen (Alt+Enter toggles it).",
         [](CommandLine& options, const std::string&) { options.fullscreen = true; }},
        {{"--integer-scale"},
         nullptr,
         "Scale the picture by whole numbers only, the largest that fit (for the text screen "
         "too), so every pixel is exactly the same size (letterboxed). Without it the picture "
         "fills the window's 4:3 area: scaled by the largest whole number that fits, then the "
         "rest of the way with linear filtering, so every pixel is the same size to within one "
         "screen pixel.",
         [](CommandLine& options, const std::string&) { options.integer_scale = true; }},
        {{"-q", "--quiet"},
         nullptr,
         "Show no notices (\"Saved ...\", \"Wrote ...\"): none on the information line in the "
         "window, none on standard error in a headless run.",
         [](CommandLine& options, const std::string&) { options.quiet = true; }},
        {{"--headless"},
         nullptr,
         "Run with no window; the keys come from the key script of --keys.",
         [](CommandLine& options, const std::string&) { options.headless = true; }},
        {{"--keys"},
         "SCRIPT",
         "The key script of --headless, a list of the tokens of key scripts.",
         [](CommandLine& options, const std::string& value) {
             options.keys_path = value;
             options.keys_given = true;
         }},
        {{"-h", "--help"},
         nullptr,
         "Show the options, the keys and the commands, and exit.",
         [](CommandLine& options, const std::string&) { options.help = true; }},
        {{"--version"},
         nullptr,
         "Show the version and exit.",
         [](CommandLine& options, const std::string&) { options.version = true; }},
    };
    return table;
}

std::string help_term(const ProgramOption& option) {
    std::string term;
    for (const std::string& name : option.names) term += (term.empty() ? "" : ", ") + name;
    return option.value ? term + " " + option.value : term;
}

CommandLine parse_command_line(const std::vector<std::string>& args) {
    CommandLine options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto [name, inline_value] = split_option(args[i]);
        if (const ProgramOption* option = find_option(name)) {
            std::string value;
            if (option->value == nullptr) {
                if (inline_value) throw CommandLineError(name + " takes no value");
            } else if (inline_value) {
                value = *inline_value;
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                throw CommandLineError(name + " needs a value");
            }
            option->set(options, value);
        } else if (name.rfind('-', 0) == 0) {
            throw CommandLineError("unknown option '" + args[i] + "'");
        } else if (options.start_at.empty() && !args[i].empty()) {
            options.start_at = args[i];
        } else {
            throw CommandLineError("unexpected argument '" + args[i] + "'");
        }
    }
    if (options.help || options.version) return options;
    if (options.headless && (!options.keys_given || options.keys_path.empty())) {
        throw CommandLineError("--headless needs --keys SCRIPT");
    }
    if (options.keys_given && !options.headless)
        throw CommandLineError("--keys works only with --headless");
    return options;
}

std::string version_text() {
    return "vgapal 1.0\n";
}

}  // namespace cli
