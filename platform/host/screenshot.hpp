// Screenshots, whichever host takes them: the name of a new one, by the local date and time, and
// where the window host saves them (the browser hands its own to the user as a download).
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

namespace platform {

// vgapal-YYYYMMDD-HHMMSS.png for the moment `when`, in local time.
std::string screenshot_name(std::time_t when);

// $XDG_DATA_HOME/vgapal/screenshots, or ~/.local/share/vgapal/screenshots; empty when neither
// variable names a place.
std::filesystem::path screenshot_folder();

}  // namespace platform
