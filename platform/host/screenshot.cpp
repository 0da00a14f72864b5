// Screenshot names and the window host's screenshots folder.
#include "platform/host/screenshot.hpp"

#include <cstdlib>
#include <iomanip>
#include <sstream>

namespace platform {

std::string screenshot_name(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    std::ostringstream name;
    name << "vgapal-" << std::put_time(&local, "%Y%m%d-%H%M%S") << ".png";
    return name.str();
}

std::filesystem::path screenshot_folder() {
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home != nullptr && data_home[0] == '/') {
        return std::filesystem::path(data_home) / "vgapal" / "screenshots";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "vgapal" / "screenshots";
    }
    return {};
}

}  // namespace platform
