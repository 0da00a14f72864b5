// The window module's entry point: makes the SDL window host for the program that loaded it.
#include <cstdio>
#include <exception>
#include <type_traits>

#include "platform/host/sdl_host.hpp"
#include "platform/host/window_module.hpp"

extern "C" __attribute__((visibility("default"))) platform::Host* vgapal_open_window(
    const platform::WindowOptions* options, char* error, std::size_t error_size) {
    try {
        return new platform::SdlHost(*options);
    } catch (const std::exception& failure) {
        std::snprintf(error, error_size, "%s", failure.what());
        return nullptr;
    }
}

// The entry point has the type the loader expects.
static_assert(std::is_same_v<decltype(&vgapal_open_window), platform::WindowFactory>);
