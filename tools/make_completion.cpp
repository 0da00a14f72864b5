// Writes the bash completion of vgapal from the program's reference, the tables its help and
// manual page come from: the commands and their options, the program's options, the words an
// option takes (format names from the table of file formats, levels), and for each file a command
// takes the files of its kind (pictures for import, palettes for export, backgrounds for
// --background, folders for --root), their extensions those of the table of formats.
// Usage: make_completion OUTPUT
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "cli/batch_command_list.hpp"
#include "cli/command_line.hpp"
#include "cli/help_text.hpp"
#include "interchange/file_formats.hpp"

namespace {

// An option as the completion knows it: its names and what it takes.
struct Option {
    std::vector<std::string> names;
    std::string value;  // "OUT", "6|8", "NAME"; empty for an option that takes none
};

// "-o, --output OUT": the names, then what it takes.
Option parsed(const std::string& term) {
    Option option;
    for (std::string word : cli::split(term)) {
        if (word.ends_with(",")) word.pop_back();
        if (word.starts_with("-")) {
            option.names.push_back(word);
        } else {
            option.value = word;
        }
    }
    return option;
}

std::string joined(const std::vector<std::string>& words, const std::string& between = " ") {
    std::string out;
    for (const std::string& word : words) out += (out.empty() ? "" : between) + word;
    return out;
}

// The words of --format NAME: every format a palette is written in.
std::vector<std::string> format_words() {
    std::vector<std::string> words;
    for (const interchange::FileFormat& format : interchange::file_formats()) {
        if (format.write && format.word) words.emplace_back(format.word);
    }
    return words;
}

// The extensions of the formats of the table that `wanted` picks, without their dots.
template <typename Wanted>
std::vector<std::string> extensions_of(Wanted wanted) {
    std::set<std::string> extensions;
    for (const interchange::FileFormat& format : interchange::file_formats()) {
        if (!wanted(format)) continue;
        for (const char* extension : format.extensions) {
            if (extension) extensions.insert(std::string(extension).substr(1));
        }
    }
    return {extensions.begin(), extensions.end()};
}

bool holds_palette(const interchange::FileFormat& format) {
    return format.palette != interchange::PaletteHeld::None;
}

// The shell words that complete what a placeholder or a list of words stands for, `$cur` the
// word being completed.
std::string completion_of(const std::string& value) {
    const auto files = [](const std::vector<std::string>& extensions) {
        std::vector<std::string> both;
        for (const std::string& extension : extensions) {
            std::string upper = extension;
            for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
            both.push_back(extension);
            both.push_back(upper);
        }
        return "_vgapal_files '" + joined(both, "|") + "'";
    };
    if (value.empty() || value == "N") return "";
    if (value == "DIR") return "_vgapal_folders";
    if (value == "NAME") return "_vgapal_words '" + joined(format_words()) + "'";
    // import's pictures hold colours; a background is a picture without a palette.
    if (value == "PICTURE") {
        return files(extensions_of([](const auto& f) { return f.picture && holds_palette(f); }));
    }
    if (value == "DZV") {
        return files(extensions_of([](const auto& f) { return f.picture && !holds_palette(f); }));
    }
    if (value == "PALETTE" || value == "PRC" || value == "SOURCE") {
        return files(extensions_of(holds_palette));
    }
    if (value.find_first_of("abcdefghijklmnopqrstuvwxyz0123456789") == 0) {
        std::string words = value;  // "pcx|png", "6|8", "dzv"
        for (char& c : words) c = c == '|' ? ' ' : c;
        return "_vgapal_words '" + words + "'";
    }
    return "_vgapal_files ''";  // FILE, OUT, TARGET, SCRIPT: any file
}

// The case branches that complete the value of each option that takes one.
std::string value_cases(const std::vector<Option>& options, const std::string& indent) {
    std::string out;
    for (const Option& option : options) {
        if (option.value.empty()) continue;
        const std::string completion = completion_of(option.value);
        out += indent + joined(option.names, "|") + ") " +
               (completion.empty() ? "" : completion + "; ") + "return ;;\n";
    }
    return out;
}

std::string option_words(const std::vector<Option>& options) {
    std::vector<std::string> names;
    for (const Option& option : options) {
        names.insert(names.end(), option.names.begin(), option.names.end());
    }
    return joined(names);
}

// The first operand of a command's synopsis: "PICTURE" of "import PICTURE... [...]".
std::string operand_of(const std::string& synopsis) {
    std::size_t at = 0;
    while (at < synopsis.size() && synopsis[at] >= 'a' && synopsis[at] <= 'z') {
        at = synopsis.find(' ', at);
        if (at == std::string::npos) return "";
        ++at;
    }
    std::size_t end = at;
    while (end < synopsis.size() && synopsis[end] >= 'A' && synopsis[end] <= 'Z') ++end;
    return synopsis.substr(at, end - at);
}

std::string command_case(const cli::BatchCommand& command) {
    std::vector<Option> options;
    for (const cli::HelpEntry& entry : command.help.options) options.push_back(parsed(entry.term));
    options.push_back({{"-h", "--help"}, ""});
    return std::string("        '") + command.name + "')\n            case $prev in\n" +
           value_cases(options, "                ") +
           "            esac\n            if [[ $cur == -* ]]; then\n"
           "                _vgapal_words '" +
           option_words(options) + "'\n            else\n                " +
           [&] {
               // An operand the completion knows nothing of completes to nothing.
               const std::string operand = completion_of(operand_of(command.synopsis));
               return operand.empty() ? std::string(":") : operand;
           }() +
           "\n            fi ;;\n";
}

std::string script() {
    std::vector<std::string> commands = {"help", "version"};
    std::vector<std::string> words;  // what the word after "palette" is
    std::string cases;
    for (const cli::BatchCommand& command : cli::batch_command_table()) {
        const std::string name = command.name;
        const std::string first = name.substr(0, name.find(' '));
        if (commands.back() != first) commands.push_back(first);
        if (name.find(' ') != std::string::npos) words.push_back(name.substr(name.find(' ') + 1));
        cases += command_case(command);
    }
    std::vector<Option> program;
    for (const cli::ProgramOption& option : cli::program_options()) {
        program.push_back({option.names, option.value ? option.value : ""});
    }
    return "# bash completion of vgapal: its commands, options, format names and the files of\n"
           "# each kind. Written by tools/make_completion from the program's reference.\n"
           "\n"
           "# The words of $1 that begin as the word being completed does.\n"
           "_vgapal_words() {\n"
           "    local IFS=$'\\n'\n"
           "    COMPREPLY+=($(IFS=' ' compgen -W \"$1\" -- \"$cur\"))\n"
           "}\n"
           "\n"
           "_vgapal_folders() {\n"
           "    local IFS=$'\\n'\n"
           "    compopt -o filenames 2>/dev/null\n"
           "    COMPREPLY+=($(compgen -d -- \"$cur\"))\n"
           "}\n"
           "\n"
           "# Folders, and the files whose extension is one of $1 (a|b|...; empty: any file).\n"
           "_vgapal_files() {\n"
           "    local IFS=$'\\n'\n"
           "    compopt -o filenames 2>/dev/null\n"
           "    if [[ -z $1 ]]; then\n"
           "        COMPREPLY+=($(compgen -f -- \"$cur\"))\n"
           "        return\n"
           "    fi\n"
           "    local extglob_was\n"
           "    extglob_was=$(shopt -p extglob)\n"
           "    shopt -s extglob\n"
           "    COMPREPLY+=($(compgen -d -- \"$cur\"))\n"
           "    COMPREPLY+=($(compgen -f -X \"!*.@($1)\" -- \"$cur\"))\n"
           "    eval \"$extglob_was\"\n"
           "}\n"
           "\n"
           "_vgapal() {\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
           "    local command=${COMP_WORDS[1]}\n"
           "    COMPREPLY=()\n"
           "    if ((COMP_CWORD == 1)) && [[ $cur != -* ]]; then\n"
           "        _vgapal_words '" +
           joined(commands) +
           "'\n"
           "        _vgapal_files ''\n"
           "        return\n"
           "    fi\n"
           "    case $command in\n"
           "        palette)\n"
           "            if ((COMP_CWORD == 2)); then _vgapal_words '" +
           joined(words) +
           "'; return; fi\n"
           "            command=\"palette ${COMP_WORDS[2]}\" ;;\n"
           "        help) ((COMP_CWORD == 2)) && _vgapal_words '" +
           joined(commands) +
           "'; return ;;\n"
           "        version) return ;;\n"
           "    esac\n"
           "    case $command in\n" +
           cases +
           "        *)\n"
           "            case $prev in\n" +
           value_cases(program, "                ") +
           "            esac\n"
           "            if [[ $cur == -* ]]; then\n"
           "                _vgapal_words '" +
           option_words(program) +
           "'\n"
           "            else\n"
           "                _vgapal_files ''\n"
           "            fi ;;\n"
           "    esac\n"
           "}\n"
           "complete -F _vgapal vgapal\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_completion OUTPUT\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << script();
    out.close();
    if (!out) {
        std::cerr << "make_completion: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
