// The emulated command interpreter: parses the few commands the program runs and carries them
// out through the drive's own services. Redirection is parsed here; no shell is involved.
#include "platform/dos/command_interpreter.hpp"

#include <vector>

#include "platform/dos/dir_listing.hpp"
#include "platform/dos/dos.hpp"
#include "platform/dos/dos_drive.hpp"
#include "platform/dos/dos_names.hpp"
#include "platform/dos/machine.hpp"
#include "platform/pc/run_time_error.hpp"

namespace platform {

namespace {

// Lengths up to and including this pass; interpret_command raises from 125 characters on.
constexpr std::size_t kMaxLine = 124;
constexpr std::size_t kCopyChunk = std::size_t{64} * 1024;

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

// Splits at runs of spaces and tabs. No word it returns is empty, which is why the callers may
// look at front() of a word without testing it first.
std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_blank(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !is_blank(text[i])) ++i;
        if (i > start) out.emplace_back(text.substr(start, i - start));
    }
    return out;
}

bool has_wildcard(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

// A command split into its verb, arguments and output redirection.
struct CommandLine {
    // An upper-case copy, so the verb compares without regard to case. `arguments` and `target`
    // are views into the line given to split_command and hold only as long as that text does.
    std::string verb;
    std::string_view arguments;
    bool redirected = false;
    std::string_view target;
};

std::optional<CommandLine> split_command(std::string_view line) {
    line = trimmed(line);
    std::size_t n = 0;
    while (n < line.size() &&
           ((line[n] >= 'A' && line[n] <= 'Z') || (line[n] >= 'a' && line[n] <= 'z')))
        ++n;
    if (n == 0) return std::nullopt;
    CommandLine command;
    command.verb = dos_upper(line.substr(0, n));
    std::string_view rest = line.substr(n);
    // The verb ends at the first character that is not a letter, and only a blank, '\', '.' or '>'
    // may come there. So "cd\GAME" gives the verb CD with the argument "\GAME", and "cd.." gives
    // "..", while "dir2" is refused.
    if (!rest.empty() && !is_blank(rest.front()) && rest.front() != '\\' && rest.front() != '.' &&
        rest.front() != '>')
        return std::nullopt;
    if (rest.find_first_of("<|") != std::string_view::npos) return std::nullopt;
    const std::size_t redirect = rest.find('>');
    if (redirect != std::string_view::npos) {
        command.redirected = true;
        command.target = trimmed(rest.substr(redirect + 1));
        // The target is what follows the first '>', so the second '>' of an appending ">>" is
        // found here and refuses the line, as does a target that is missing or has two words.
        if (command.target.empty() || command.target.find('>') != std::string_view::npos ||
            words(command.target).size() != 1)
            return std::nullopt;
        rest = rest.substr(0, redirect);
    }
    command.arguments = trimmed(rest);
    return command;
}

// A full disk, exhausted memory and a failing device end the program with their own message:
// they are the machine's condition, not a command's failure for the caller to notice later by its
// effect (a listing of a failing disk is no empty folder).
void rethrow_machine_condition(const RunTimeError& error) {
    // The bare throw passes on the exception being handled, so this may be called only from inside
    // a catch block. Other error codes return to the caller, which then reports false.
    if (error.code() == ErrorCode::DiskFull || error.code() == ErrorCode::OutOfMemory ||
        error.code() == ErrorCode::DeviceIoError)
        throw;
}

bool is_nul(std::string_view target) {
    return dos_upper(target) == "NUL";
}

// Writes `text` as the file `path`, replacing it whole.
bool write_output(Drive& drive, std::string_view path, const std::string& text) {
    const FileNumber number = drive.free_file_number();
    try {
        drive.open_replacing(path, number);
        drive.write_bytes(number,
                          std::span<const std::uint8_t>(
                              reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        drive.close_file(number);
        return true;
    } catch (const RunTimeError& error) {
        // Comes before the rethrow, since nothing after that call runs when the error is a machine
        // condition, and the number would stay in use.
        drive.discard_file(number);
        rethrow_machine_condition(error);
        return false;
    }
}

bool run_dir(Drive& drive, const CommandLine& command) {
    const std::vector<std::string> args = words(command.arguments);
    if (args.size() > 1 || (!args.empty() && args.front().front() == '/')) return false;
    std::string directory, pattern = "*.*";
    if (!args.empty()) {
        const std::string& arg = args.front();
        // A plain argument that names a directory lists all of it. Anything else is cut after its
        // last '\' or ':', so "C:\GAME\*.QZ" lists "C:\GAME\" with the pattern "*.QZ", and "*.QZ"
        // alone leaves the directory empty.
        if (!has_wildcard(arg) && drive.is_directory(arg)) {
            directory = arg;
        } else {
            const std::size_t separator = arg.find_last_of("\\:");
            directory = separator == std::string::npos ? "" : arg.substr(0, separator + 1);
            pattern = separator == std::string::npos ? arg : arg.substr(separator + 1);
        }
    }
    // The listing is complete before the output file is opened, so writing the target cannot
    // change what is listed. It is made even when its text goes nowhere, so an error while listing
    // still counts.
    const std::string text = format_listing(drive.list(directory, pattern));
    if (!command.redirected || is_nul(command.target)) return true;
    return write_output(drive, command.target, text);
}

bool run_cd(Drive& drive, const CommandLine& command) {
    const std::string_view arg = command.arguments;
    if (arg.empty()) return true;  // shows the directory: changes nothing
    if (words(arg).size() != 1) return false;
    if (arg.size() == 2 && arg[1] == ':') return true;
    return drive.change_directory(arg);
}

bool run_del(Drive& drive, const CommandLine& command) {
    const std::vector<std::string> args = words(command.arguments);
    // With wildcards refused, one command deletes one file at most. An error from delete_file is
    // turned into false by interpret_command.
    if (args.size() != 1 || args.front().front() == '/' || has_wildcard(args.front())) return false;
    drive.delete_file(args.front());
    return true;
}

bool run_copy(Drive& drive, const CommandLine& command) {
    if (command.redirected && !is_nul(command.target)) return false;
    const std::vector<std::string> args = words(command.arguments);
    if (args.size() != 2) return false;
    for (const std::string& arg : args) {
        // Switches, wildcards and the '+' that joins files are refused before any file is opened.
        if (arg.front() == '/' || has_wildcard(arg) || arg.find('+') != std::string::npos)
            return false;
    }
    const std::string& source = args[0];
    std::string destination = args[1];
    // A directory as destination gets the source's own name added: copying "C:\GAME\HILL.PRC" to
    // "SAVE" writes "SAVE\HILL.PRC". No '\' is put after one already there or after a drive's ':'.
    if (drive.is_directory(destination)) {
        const std::size_t separator = source.find_last_of("\\:");
        if (destination.back() != '\\' && destination.back() != ':') destination += '\\';
        destination += separator == std::string::npos ? source : source.substr(separator + 1);
    }
    // Tested on the completed destination, so that copying a file into the folder it is already in
    // is recognised as copying it onto itself.
    if (!drive.file_exists(source) || drive.same_file(source, destination)) return false;
    const FileNumber in = drive.free_file_number();
    drive.open_input(source, in);
    // Stays 0 until a number has been obtained, which tells the handler below whether there is an
    // output to discard.
    FileNumber out = 0;
    try {
        // Asked for only once the source is open, so that the number taken by `in` is no longer
        // free.
        out = drive.free_file_number();
        drive.open_replacing(destination, out);
        for (;;) {
            const std::vector<std::uint8_t> chunk = drive.read_bytes(in, kCopyChunk);
            // An empty chunk is the end of the source. A source without bytes ends here at once
            // and still leaves an empty destination.
            if (chunk.empty()) break;
            drive.write_bytes(out, chunk);
        }
        // Closing is what puts the new file in place of an old one, so it happens only after the
        // last chunk has been written.
        drive.close_file(out);
        drive.close_file(in);
        return true;
    } catch (const RunTimeError& error) {
        if (out != 0) drive.discard_file(out);
        drive.discard_file(in);
        rethrow_machine_condition(error);
        return false;
    }
}

}  // namespace

bool interpret_command(Drive& drive, std::string_view line) {
    // Stands outside the try block, so this error reaches the caller instead of becoming a false
    // result.
    if (line.size() > kMaxLine) raise(ErrorCode::IllegalFunctionCall, "command line too long");
    try {
        const std::optional<CommandLine> command = split_command(line);
        if (!command) return false;  // "Bad command or file name"
        if (command->verb == "DIR") return run_dir(drive, *command);
        if (command->verb == "CD" || command->verb == "CHDIR") return run_cd(drive, *command);
        if (command->verb == "DEL" || command->verb == "ERASE") return run_del(drive, *command);
        if (command->verb == "COPY") return run_copy(drive, *command);
        return false;  // "Bad command or file name"
    } catch (const RunTimeError& error) {
        rethrow_machine_condition(error);
        return false;  // the interpreter's own message, which nobody reads
    }
}

void run_command(const std::string& line) {
    // The result is dropped; apart from the errors that are raised, the caller learns of a failure
    // only by its effect.
    interpret_command(machine().drive(), line);
}

}  // namespace platform
