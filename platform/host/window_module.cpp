// Finds and loads the window module and asks it for the window host.
#include "platform/host/window_module.hpp"

#include <dlfcn.h>

#include <array>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kModuleName = "vgapal-window.so";

// Beside the program in the build tree, then the installed library folder.
std::vector<fs::path> module_candidates() {
    std::vector<fs::path> candidates;
    std::error_code ec;
    const fs::path exe_dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
    if (!ec) {
        candidates.push_back(exe_dir / kModuleName);
        candidates.push_back(exe_dir.parent_path() / "lib" / "vgapal" / kModuleName);
    }
    candidates.push_back(fs::path(VGAPAL_MODULE_DIR) / kModuleName);
    return candidates;
}

WindowFactory load_factory() {
    std::string reasons;
    for (const fs::path& candidate : module_candidates()) {
        std::error_code ec;
        if (!fs::is_regular_file(candidate, ec)) continue;
        // Kept loaded to the end of the process: the host's code lives there.
        void* module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            reasons += std::string(reasons.empty() ? "" : "; ") + ::dlerror();
            continue;
        }
        if (void* entry = ::dlsym(module, kWindowFactoryName))
            return reinterpret_cast<WindowFactory>(entry);
        reasons += std::string(reasons.empty() ? "" : "; ") + candidate.string() +
                   ": no window entry point";
    }
    throw NoDisplay(reasons.empty()
                        ? std::string("the window module ") + kModuleName + " is not installed"
                        : reasons);
}

}  // namespace

std::unique_ptr<Host> open_window_host(const WindowOptions& options) {
    static const WindowFactory factory = load_factory();
    std::array<char, 512> error{};
    Host* host = factory(&options, error.data(), error.size());
    if (host == nullptr) throw NoDisplay(error.data());
    return std::unique_ptr<Host>(host);
}

}  // namespace platform
