// Screenshot names and the window host's screenshots folder.
#include "platform/host/screenshot.hpp"

#include <array>
#include <cstdlib>

namespace platform {

// Both functions work from the environment alone, one from the local time zone and the other from
// two variables, and neither touches the disk, so the folder returned may not exist yet.
std::string screenshot_name(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    std::array<char, 64> name{};
    const std::size_t length =
        std::strftime(name.data(), name.size(), "vgapal-%Y%m%d-%H%M%S.png", &local);
    return std::string(name.data(), length);
}

std::filesystem::path screenshot_folder() {
    const char* data_home = std::getenv("XDG_DATA_HOME");
    // A relative or empty value is passed over and HOME is tried instead.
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
