// The vgapal command: reads the options, sets up the host and the emulated PC, runs the program
// and turns the way it ended into the exit status.
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli/batch_commands.hpp"
#include "cli/command_line.hpp"
#include "cli/host_table.hpp"
#include "cli/program_help.hpp"
#include "cli/program_run.hpp"
#include "platform/dos/console_streams.hpp"
#include "platform/dos/host_files_cleanup.hpp"
#include "platform/dos/host_files_recovery.hpp"
#include "platform/dos/machine.hpp"
#include "platform/dos/scratch_folder.hpp"
#include "platform/dos/shown_names.hpp"
#include "platform/host/window_options.hpp"
#include "platform/pc/run_time_error.hpp"

namespace {

namespace fs = std::filesystem;
using cli::kExitQuit;
using cli::kExitRunTimeError;
using cli::kExitUsage;
using cli::SetupError;

// Writes `text` on standard error after "vgapal: ", each of its lines escaped as a printable line,
// all in one write.
void report(const std::string& text) {
    std::string lines = "vgapal: ";
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find('\n', at);
        lines += platform::printable_line(text.substr(at, end - at)) + "\n";
        if (end == std::string::npos || end + 1 == text.size()) break;
        at = end + 1;
    }
    std::cerr << lines << std::flush;
}

// The folder with the program's data (the title file and the starter description file): data/
// beside the binary in the build tree, or the installed data folder.
fs::path find_data_dir() {
    // A look-up that fails for want of memory is that, not a missing folder.
    const auto check_memory = [](const std::error_code& ec) {
        if (ec == std::errc::not_enough_memory) throw std::bad_alloc();
    };
    std::error_code ec;
    const fs::path exe_dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
    check_memory(ec);
    std::vector<fs::path> candidates;
    if (!ec) {
        candidates.push_back(exe_dir / "data");
        candidates.push_back(exe_dir.parent_path() / "share" / "vgapal");
    }
    candidates.push_back(VGAPAL_DATA_DIR);
    for (const fs::path& dir : candidates) {
        if (fs::is_regular_file(dir / "plumek.qz", ec)) return dir;
        check_memory(ec);
    }
    return {};
}

// FILE on the command line must be there: a word that names nothing is taken for a mistyped
// command, a path for a missing file.
void check_start_at(const std::string& start_at) {
    if (start_at.empty()) return;
    std::error_code ec;
    if (fs::exists(start_at, ec) || ec) return;  // there, or not to be looked at: said later
    if (start_at.find_first_of("/.") == std::string::npos) {
        throw SetupError(cli::unknown_command_text(start_at));
    }
    throw SetupError(platform::escaped_name(start_at) + ": No such file or directory");
}

platform::MachineConfig machine_config(const cli::CommandLine& options) {
    std::error_code ec;
    platform::MachineConfig config;
    const fs::path root = fs::canonical(options.root, ec);
    if (ec || !fs::is_directory(root)) {
        throw SetupError("--root " + platform::escaped_name(options.root) + " is not a directory");
    }
    fs::path start = fs::canonical(fs::current_path(ec), ec);
    if (ec) throw SetupError("cannot read the current directory");
    if (!options.start_at.empty()) {
        // A file opened from the desktop: the program starts in its directory.
        const fs::path given = options.start_at;
        const bool directory = fs::is_directory(given, ec);
        const fs::path dir = directory ? given : given.parent_path();
        // The file itself is the one the first file list highlights.
        if (!directory) config.start_file = given.filename();
        start = fs::canonical(dir.empty() ? fs::path(".") : dir, ec);
        if (ec || !fs::is_directory(start)) {
            throw SetupError("cannot start beside " + platform::escaped_name(options.start_at) +
                             ": no such directory");
        }
    }
    const fs::path inside = start.lexically_relative(root);
    if (inside.empty() || *inside.begin() == "..") {
        throw SetupError("the current directory " + platform::escaped_name(start) +
                         " is not inside the drive root " + platform::escaped_name(root) +
                         "; start vgapal inside it or choose another --root");
    }
    config.drive_root = root;
    config.start_dir = start;
    config.data_dir = find_data_dir();
    config.printer.target = options.printer;
    return config;
}

int run(const cli::CommandLine& options) {
    check_start_at(options.start_at);
    const platform::MachineConfig config = machine_config(options);
    const cli::HostChoice& choice = cli::choose_host(options);
    std::unique_ptr<platform::Host> host;
    try {
        host = choice.open(options, config);
    } catch (const platform::NoDisplay& error) {
        report("no display to open a window on (" + std::string(error.what()) +
               ")\nvgapal: to run without a window use --headless --keys SCRIPT");
        return kExitRunTimeError;
    }
    return cli::run_on_host(*host, config, choice.shows_errors);
}

// The default end of a C++ program that cannot go on, for what is not a lack of memory.
std::terminate_handler default_terminate = nullptr;

// Memory so short that the C++ run time cannot even make the exception that reports it ends in
// std::terminate: said as every other lack of memory is, "Out of memory", with the status of a
// run-time error.
[[noreturn]] void on_terminate() noexcept {
    bool out_of_memory = false;
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::bad_alloc&) {
            out_of_memory = true;
        } catch (...) {
        }
    } else {
        // No exception could be made: where not even 64 KiB are to be had, memory is out (an
        // allocation that small succeeds wherever the program can run at all). Kept in a volatile
        // so that the compiler cannot drop the allocation as unused.
        static void* volatile probe = nullptr;
        probe = std::malloc(std::size_t{64} << 10);
        out_of_memory = probe == nullptr;
        std::free(probe);
    }
    if (out_of_memory) {
        static constexpr char kText[] = "vgapal: Out of memory\n";
        (void)!::write(STDERR_FILENO, kText, sizeof kText - 1);
        ::_exit(kExitRunTimeError);
    }
    if (default_terminate != nullptr) default_terminate();
    std::abort();
}

}  // namespace

int main(int argc, char** argv) {
    default_terminate = std::set_terminate(on_terminate);
    // Each line of a message leaves in one write, so that the lines of runs side by side (xargs
    // -P) never mix.
    std::cerr.rdbuf(platform::line_buffered_standard_error());
    std::cerr.unsetf(std::ios::unitbuf);
    // A signal that ends the program puts back what it was changing; a write past the file size
    // limit fails as a full disk does.
    platform::install_signal_handlers();
    // What a killed run of the program left goes first: its private folders, its temporaries
    // beside the user's files, the old bytes of a file it was changing.
    platform::remove_abandoned_scratch_folders();
    platform::recover_abandoned_files();
    if (const auto status = cli::run_batch_command(argc, argv)) return *status;
    try {
        // A first word that is no command and names nothing is said to be so, whatever follows.
        if (argc >= 2 && argv[1][0] != '-') check_start_at(argv[1]);
        const cli::CommandLine options =
            cli::parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
        if (options.help) {
            std::cout << cli::usage_text() << "\n" << cli::batch_commands_help();
            return kExitQuit;
        }
        if (options.version) {
            std::cout << cli::version_text();
            return kExitQuit;
        }
        return run(options);
    } catch (const cli::CommandLineError& error) {
        report(std::string(error.what()) + "\nTry 'vgapal --help' for more information.");
        return kExitUsage;
    } catch (const SetupError& error) {
        report(error.what());
        return kExitUsage;
    } catch (const platform::RunTimeError& error) {
        report(error.what());
        return kExitRunTimeError;
    } catch (const std::bad_alloc&) {
        report(platform::standard_message(platform::ErrorCode::OutOfMemory));
        return kExitRunTimeError;
    } catch (const std::exception& error) {
        report(error.what());
        return kExitRunTimeError;
    }
}
