// Preloaded into the program by the window tests: a file dropped on the window as the desktop
// delivers it, since xdotool cannot drag files. When the file that VGAPAL_TEST_DROP names
// appears, its text (a host path) is pushed into SDL's queue as a drop event at the program's next
// poll of it, and the file is removed. The event is laid out as SDL 2 lays out its drop events
// (whose layout SDL keeps for good), so that the shim needs no SDL header of its own.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr std::uint32_t kDropFile = 0x1000;  // SDL_DROPFILE

struct DropEvent {
    std::uint32_t type = kDropFile;
    std::uint32_t timestamp = 0;
    char* file = nullptr;
    std::uint32_t window_id = 0;
};
union Event {
    DropEvent drop;
    std::uint8_t padding[56];  // sizeof(SDL_Event)
};

using Poll = int (*)(void*);
using Push = int (*)(void*);
using Duplicate = char* (*)(const char*);

void* sdl() {
    static void* library = ::dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    return library;
}

template <typename Function>
Function sdl_function(const char* name) {
    return sdl() == nullptr ? nullptr : reinterpret_cast<Function>(::dlsym(sdl(), name));
}

void push_requested_drop() {
    const char* request = std::getenv("VGAPAL_TEST_DROP");
    if (request == nullptr || ::access(request, F_OK) != 0) return;
    std::ifstream in(request);
    const std::string path{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ::unlink(request);
    static const Push push = sdl_function<Push>("SDL_PushEvent");
    static const Duplicate duplicate = sdl_function<Duplicate>("SDL_strdup");
    if (push == nullptr || duplicate == nullptr) return;
    Event event{};
    event.drop = DropEvent{};
    event.drop.file = duplicate(path.c_str());  // the program frees it with SDL_free
    push(&event);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int SDL_PollEvent(void* event) {
    static const Poll real = sdl_function<Poll>("SDL_PollEvent");
    push_requested_drop();
    return real == nullptr ? 0 : real(event);
}
