// Screenshots of the window host as PNG files, never over an earlier one of the same second.
#include "platform/host/screenshot_file.hpp"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/host/screenshot.hpp"
#include "platform/pc/run_time_error.hpp"

namespace platform {

namespace {

// The window's picture saved beside the screen's `raw` one.
std::filesystem::path window_path_of(const std::filesystem::path& raw) {
    std::filesystem::path window = raw;
    window.replace_filename(raw.stem().string() + "-window.png");
    return window;
}

bool taken(const std::filesystem::path& raw) {
    std::error_code ec;
    return std::filesystem::exists(raw, ec) || std::filesystem::exists(window_path_of(raw), ec);
}

}  // namespace

std::string save_screenshot(const Frame& screen, const WindowPicture* window) {
    const std::filesystem::path folder = screenshot_folder();
    if (folder.empty()) return "No screenshots folder (HOME is not set)";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string name = screenshot_name(std::time(nullptr));
    const std::string base = name.substr(0, name.size() - 4);  // without ".png"
    std::filesystem::path path = folder / name;
    for (int n = 2; taken(path) && n < 1000; ++n) {
        path = folder / (base + "-" + std::to_string(n) + ".png");
    }
    try {
        write_png(screen, path.string());
        if (window == nullptr) return "Screenshot: " + path.string();
        window->write_png(window_path_of(path).string());
        return "Screenshot: " + path.string() + " (and -window.png)";
    } catch (const RunTimeError&) {
        return "Cannot save a screenshot as " + path.string();
    }
}

}  // namespace platform
