// The vgapal command: reads the options, sets up the host and the emulated PC, runs the program
// and turns the way it ended into the exit status.
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli/batch_commands.hpp"
#include "cli/command_line.hpp"
#include "platform/dos/dos.hpp"
#include "platform/host/headless_host.hpp"
#include "platform/host/key_script.hpp"
#include "platform/host/window_module.hpp"
#include "platform/pc/keyboard.hpp"
#include "platform/pc/machine.hpp"
#include "platform/pc/run_time_error.hpp"
#include "platform/pc/screen.hpp"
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

std::string read_key_script(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SetupError("cannot read the key script " + path);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw SetupError("cannot read the key script " + path);
    return text;
}

// The folder with the program's data (the title file): beside the binary in the build tree,
// or the installed data folder.
fs::path find_data_dir() {
    std::error_code ec;
    const fs::path exe_dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
    std::vector<fs::path> candidates;
    if (!ec) {
        candidates.push_back(exe_dir);
        candidates.push_back(exe_dir.parent_path() / "share" / "vgapal");
    }
    candidates.push_back(VGAPAL_DATA_DIR);
    for (const fs::path& dir : candidates) {
        if (fs::is_regular_file(dir / "plumek.qz", ec)) return dir;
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
    const fs::path start = fs::canonical(fs::current_path(ec), ec);
    if (ec) throw SetupError("cannot read the current directory");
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
        platform::set_screen_mode(0);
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
                platform::parse_key_script(script), config.start_dir);
            headless = headless_host.get();
            host = std::move(headless_host);
        } catch (const platform::KeyScriptError& error) {
            throw SetupError(options.keys_path + ": " + error.what());
        }
    } else {
        try {
            host = platform::open_window_host(
                platform::WindowOptions{options.scale, options.fullscreen});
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
    }
}

}  // namespace

int main(int argc, char** argv) {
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
    } catch (const std::exception& error) {
        std::cerr << "vgapal: " << error.what() << "\n";
        return kExitRunTimeError;
    }
}
