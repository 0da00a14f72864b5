// Parsing of the vgapal command's options; both "--option VALUE" and "--option=VALUE" work.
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

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& args) {
    CommandLine options;
    bool keys_given = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto [name, inline_value] = split_option(args[i]);
        const auto value = [&, name = name, inline_value = inline_value]() -> std::string {
            if (inline_value) return *inline_value;
            if (i + 1 >= args.size()) throw CommandLineError(name + " needs a value");
            return args[++i];
        };
        const auto no_value = [&, name = name, inline_value = inline_value] {
            if (inline_value) throw CommandLineError(name + " takes no value");
        };
        if (name == "--headless") {
            no_value();
            options.headless = true;
        } else if (name == "--keys") {
            options.keys_path = value();
            keys_given = true;
        } else if (name == "--root") {
            options.root = value();
            if (options.root.empty()) throw CommandLineError("--root needs a directory");
        } else if (name == "--printer") {
            options.printer = value();
        } else if (name == "--scale") {
            options.scale = parse_scale(value());
        } else if (name == "--fullscreen") {
            no_value();
            options.fullscreen = true;
        } else if (name == "--integer-scale") {
            no_value();
            options.integer_scale = true;
        } else if (name == "--quiet" || name == "-q") {
            no_value();
            options.quiet = true;
        } else if (name == "--help" || name == "-h") {
            no_value();
            options.help = true;
        } else if (name == "--version") {
            no_value();
            options.version = true;
        } else if (name.rfind('-', 0) == 0) {
            throw CommandLineError("unknown option '" + args[i] + "'");
        } else if (options.start_at.empty() && !args[i].empty()) {
            options.start_at = args[i];
        } else {
            throw CommandLineError("unexpected argument '" + args[i] + "'");
        }
    }
    if (options.help || options.version) return options;
    if (options.headless && (!keys_given || options.keys_path.empty())) {
        throw CommandLineError("--headless needs --keys SCRIPT");
    }
    if (keys_given && !options.headless)
        throw CommandLineError("--keys works only with --headless");
    return options;
}

std::string usage_text() {
    return "Usage: vgapal [OPTION]... [FILE]\n"
           "A full-screen editor for the 256-colour palettes of a DOS game's graphics, with the\n"
           "import and export of its background pictures. It works on the files of the current\n"
           "directory tree, which it sees as drive C:. Given a FILE (or a directory), it starts\n"
           "in that file's directory instead, the file highlighted in the first list that\n"
           "shows it.\n"
           "\n"
           "Options:\n"
           "  --root DIR         host directory shown as drive C: (default /); the current\n"
           "                     directory must lie inside it\n"
           "  --printer TARGET   where printouts go: a file they are appended to, or\n"
           "                     \"|COMMAND ARGS\" to pipe each printout to a command (default: a\n"
           "                     new file per printout in ~/.local/share/vgapal/printouts)\n"
           "  --scale N          start with a window of N x 320 x 240 pixels and the information\n"
           "                     line (default 4, or less where the display is smaller)\n"
           "  --fullscreen       start in full screen (Alt+Enter toggles, F12 saves a screenshot)\n"
           "  --integer-scale    scale by whole numbers only, every pixel the same size\n"
           "                     (letterboxed); by default the picture fills the window's 4:3\n"
           "                     area, whole numbers first, then linear filtering\n"
           "  -q, --quiet        no notices (\"Saved ...\", \"Wrote ...\"): none over the "
           "picture,\n"
           "                     none on standard error in a headless run\n"
           "  --headless         run with no window, keys from a key script\n"
           "  --keys SCRIPT      the key script of --headless\n"
           "  --help             show this help and exit\n"
           "  --version          show the version and exit\n"
           "\n"
           "A key script holds tokens separated by white space; # starts a comment:\n"
           "  Enter Esc Tab Backspace Space Up Down Left Right Home End PgUp PgDn Ins Del F1..F10\n"
           "  R              a single character types itself\n"
           "  \"text\"         the characters typed one by one (\\\" and \\\\ inside)\n"
           "  key:N          the raw KeyCode N\n"
           "  wait:S         S seconds pass with no key pressed\n"
           "  snap:FILE.png  a picture of the screen when the program next waits for a key\n"
           "                 (or when it ends)\n"
           "  dump:FILE      the raw display memory and colour registers at that moment\n"
           "  click:X,Y      a mouse click at pixel X,Y of the picture a snapshot shows (320 x "
           "200\n"
           "                 in the graphics modes, 640 x 400 in the text mode)\n"
           "  dclick:X,Y     a double click there\n"
           "  wheel:N@X,Y    N steps of the mouse wheel there (negative: towards you)\n"
           "  drop:FILE      FILE dropped on the window (a palette in the editor, a folder to\n"
           "                 list in a file list)\n"
           "  window:FILE.png, window:WxH:FILE.png\n"
           "                 a picture of the window (default 1280 x 980) as it shows the screen,\n"
           "                 with the information line under it\n"
           "  F11            hides or shows the information line (as in the window)\n"
           "\n"
           "Exit status: 0 after Quit; 1 when a run-time error ends the program (its message goes\n"
           "to standard error); 2 for a bad option or key script; 3 when the key script ran out.\n";
}

std::string version_text() {
    return "vgapal 1.0\n";
}

}  // namespace cli
