// Screenshots of the window host as PNG files, never over an earlier one of the same second.
#include "platform/host/screenshot_file.hpp"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/host/screenshot.hpp"
#include "platform/pc/frame.hpp"
#include "platform/pc/run_time_error.hpp"

namespace platform {

std::string save_screenshot(const Vga& vga) {
    const std::filesystem::path folder = screenshot_folder();
    if (folder.empty()) return "No screenshots folder (HOME is not set)";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string name = screenshot_name(std::time(nullptr));
    const std::string base = name.substr(0, name.size() - 4);  // without ".png"
    std::filesystem::path path = folder / name;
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
