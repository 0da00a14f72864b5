// Screenshots of the window host, named by the local date and time.
#include "platform/host/sdl_screenshot.hpp"

#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/pc/frame.hpp"
#include "platform/pc/run_time_error.hpp"

namespace platform {

// Only builds the path and creates nothing; an empty path means neither variable was usable, which
// save_screenshot tests for.
std::filesystem::path screenshot_folder() {
    const char* data_home = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is passed over like an unset one, since it would make the folder
    // depend on the working directory.
    if (data_home != nullptr && data_home[0] == '/') {
        return std::filesystem::path(data_home) / "vgapal" / "screenshots";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "vgapal" / "screenshots";
    }
    return {};
}

namespace {

// Fixed-width fields, largest unit first, make the file names sort by local time.
std::string local_time_stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::ostringstream stamp;
    stamp << std::put_time(&local, "%Y%m%d-%H%M%S");
    return stamp.str();
}

}  // namespace

// Success and a RunTimeError both come back as a message holding the path.
std::string save_screenshot(const Vga& vga) {
    const std::filesystem::path folder = screenshot_folder();
    if (folder.empty()) return "No screenshots folder (HOME is not set)";
    std::error_code ec;
    // With an error_code, a failure here does not throw filesystem_error, which the catch below
    // would not take.
    std::filesystem::create_directories(folder, ec);
    const std::string base = "vgapal-" + local_time_stamp();
    std::filesystem::path path = folder / (base + ".png");
    // Pictures within the same second get "-2", then "-3".
    for (int n = 2; std::filesystem::exists(path, ec) && n < 1000; ++n) {
        path = folder / (base + "-" + std::to_string(n) + ".png");
    }
    try {
        write_png(render_frame(vga), path.string());
        return "Screenshot: " + path.string();
    } catch (const RunTimeError&) {
        return "Cannot save a screenshot as " + path.string();
    }
}

}  // namespace platform
