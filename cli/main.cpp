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
#include "platform/dos/dos.hpp"
#include "platform/dos/host_files.hpp"
#include "platform/dos/host_files_recovery.hpp"
#include "platform/dos/machine.hpp"
#include "platform/dos/scratch_folder.hpp"
#include "platform/host/headless_host.hpp"
#include "platform/host/key_script.hpp"
#include "platform/host/window_module.hpp"
#include "platform/pc/keyboard.hpp"
#include "platform/pc/run_time_error.hpp"
#include "platform/pc/screen.hpp"
#include "platform/pc/types.hpp"
#include "shell/main_menu.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kExitQuit = 0;
constexpr int kExitRunTimeError = 1;
constexpr int kExitUsage = 2;
constexpr int kExitKeysRanOut = 3;

// A problem with the options or the set-up, reported before the program starts.
struct SetupError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The key script: a file, or a pipe as a shell's <(...) gives; never more than the cap.
std::string read_key_script(const std::string& path) {
    try {
        const std::vector<std::uint8_t> bytes =
            platform::read_host_stream(path, platform::kKeyScriptCap);
        return std::string(bytes.begin(), bytes.end());
    } catch (const platform::RunTimeError& error) {
        throw SetupError("cannot read the key script " + error.detail());
    }
}

// The folder with the program's data (the title file): beside the binary in the build tree,
// or the installed data folder.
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
        candidates.push_back(exe_dir);
        candidates.push_back(exe_dir.parent_path() / "share" / "vgapal");
    }
    candidates.push_back(VGAPAL_DATA_DIR);
    for (const fs::path& dir : candidates) {
        if (fs::is_regular_file(dir / "plumek.qz", ec)) return dir;
        check_memory(ec);
    }
    return {};
}

platform::MachineConfig machine_config(const shell::CommandLine& options) {
    std::error_code ec;
    platform::MachineConfig config;
    const fs::path root = fs::canonical(options.root, ec);
    if (ec || !fs::is_directory(root)) {
        throw SetupError("--root " + options.root + " is not a directory");
    }
    fs::path start = fs::canonical(fs::current_path(ec), ec);
    if (ec) throw SetupError("cannot read the current directory");
    if (!options.start_at.empty()) {
        // A file opened from the desktop: the program starts in its directory.
        const fs::path given = options.start_at;
        const fs::path dir = fs::is_directory(given, ec) ? given : given.parent_path();
        start = fs::canonical(dir.empty() ? fs::path(".") : dir, ec);
        if (ec || !fs::is_directory(start)) {
            throw SetupError("cannot start beside " + options.start_at + ": no such directory");
        }
    }
    const fs::path inside = start.lexically_relative(root);
    if (inside.empty() || *inside.begin() == "..") {
        throw SetupError("the current directory " + start.string() +
                         " is not inside the drive root " + root.string() +
                         "; start vgapal inside it or choose another --root");
    }
    config.drive_root = root;
    config.start_dir = start;
    config.data_dir = find_data_dir();
    config.printer.target = options.printer;
    return config;
}

// In the window a run-time error stays on the text screen until a key is pressed (or the window
// is closed), as the PC left it for the user to read.
void show_error_until_key(const platform::RunTimeError& error) {
    try {
        platform::set_screen_mode(platform::mode::Text);
        platform::reset_palette();
        platform::set_text_colour(7, 0);
        platform::clear_screen();
        platform::move_text_cursor(1, 1);
        platform::write_text(error.message(), true);
        platform::machine().keyboard.clear();
        platform::read_key();
    } catch (...) {
        // The window was closed or failed: the message is on standard error already.
    }
}

int run(const shell::CommandLine& options) {
    const platform::MachineConfig config = machine_config(options);

    std::unique_ptr<platform::Host> host;
    platform::HeadlessHost* headless = nullptr;
    if (options.headless) {
        const std::string script = read_key_script(options.keys_path);
        try {
            auto headless_host = std::make_unique<platform::HeadlessHost>(
                platform::parse_key_script(script), config.start_dir,
                options.quiet ? nullptr : &std::cerr);
            headless = headless_host.get();
            host = std::move(headless_host);
        } catch (const platform::KeyScriptError& error) {
            throw SetupError(options.keys_path + ": " + error.what());
        }
    } else {
        try {
            platform::WindowOptions window;
            window.scale = options.scale;
            window.fullscreen = options.fullscreen;
            window.integer_scale = options.integer_scale;
            window.notices = !options.quiet;
            host = platform::open_window_host(window);
        } catch (const platform::NoDisplay& error) {
            std::cerr << "vgapal: no display to open a window on (" << error.what() << ")\n"
                      << "vgapal: to run without a window use --headless --keys SCRIPT\n";
            return kExitRunTimeError;
        }
    }

    platform::Machine machine(*host, config);
    platform::install_machine(&machine);
    struct Uninstall {
        ~Uninstall() { platform::install_machine(nullptr); }
    } uninstall;
    // The snapshots and dumps after the last key picture the screen the program ended on.
    const auto finish_script = [&] {
        if (headless) headless->finish(machine.vga);
    };

    try {
        shell::run_program();
        finish_script();
        return kExitQuit;
    } catch (const platform::QuitRequested&) {
        platform::discard_open_files();
        finish_script();
        return kExitQuit;
    } catch (const platform::KeysRanOut&) {
        platform::discard_open_files();
        std::cerr << "vgapal: keys ran out\n";
        return kExitKeysRanOut;
    } catch (const platform::RunTimeError& error) {
        platform::discard_open_files();
        std::cerr << "vgapal: " << error.what() << "\n";
        if (!options.headless) show_error_until_key(error);
        finish_script();
        return kExitRunTimeError;
    } catch (const std::bad_alloc&) {
        platform::discard_open_files();
        const platform::RunTimeError error(platform::ErrorCode::OutOfMemory);
        std::cerr << "vgapal: " << error.what() << "\n";
        if (!options.headless) show_error_until_key(error);
        return kExitRunTimeError;
    }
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
    // What a killed run of the program left goes first: its private folders, its temporaries
    // beside the user's files, the old bytes of a file it was changing.
    platform::remove_abandoned_scratch_folders();
    platform::recover_abandoned_files();
    if (const auto status = shell::run_batch_command(argc, argv)) return *status;
    try {
        const shell::CommandLine options =
            shell::parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
        if (options.help) {
            std::cout << shell::usage_text() << "\n" << shell::batch_commands_help();
            return kExitQuit;
        }
        if (options.version) {
            std::cout << shell::version_text();
            return kExitQuit;
        }
        return run(options);
    } catch (const shell::CommandLineError& error) {
        std::cerr << "vgapal: " << error.what() << "\nTry 'vgapal --help' for more information.\n";
        return kExitUsage;
    } catch (const SetupError& error) {
        std::cerr << "vgapal: " << error.what() << "\n";
        return kExitUsage;
    } catch (const platform::RunTimeError& error) {
        std::cerr << "vgapal: " << error.what() << "\n";
        return kExitRunTimeError;
    } catch (const std::bad_alloc&) {
        std::cerr << "vgapal: " << platform::standard_message(platform::ErrorCode::OutOfMemory)
                  << "\n";
        return kExitRunTimeError;
    } catch (const std::exception& error) {
        std::cerr << "vgapal: " << error.what() << "\n";
        return kExitRunTimeError;
    }
}
