// The clean-up on SIGINT, SIGTERM and SIGHUP: a fixed table of paths, filled by the program and
// read by the handler without locks or allocation.
#include "platform/dos/host_files_cleanup.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

namespace platform {

namespace {

constexpr int kSlots = 1024;

struct Slot {
    std::atomic<int> state{0};  // 0 free, 1 being written, 2 a file, 3 a folder
    char path[PATH_MAX] = {};
};

std::array<Slot, kSlots>& slots() {
    static std::array<Slot, kSlots> table;
    return table;
}

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

void on_signal(int signal_number) {
    for (Slot& slot : slots()) {
        const int state = slot.state.load();
        if (state == 2) ::unlink(slot.path);
        if (state == 3) remove_flat_folder(slot.path);
    }
    // Ends the process as the signal would have.
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    ::sigaction(signal_number, &plain, nullptr);
    ::raise(signal_number);
}

// Once: the handler for each signal whose disposition is still the default (a signal the
// user's shell ignores, as nohup ignores SIGHUP, stays ignored).
void install_handlers() {
    static const bool installed = [] {
        for (const int signal_number : kSignals) {
            struct sigaction old {};
            if (::sigaction(signal_number, nullptr, &old) != 0) continue;
            if (old.sa_handler == SIG_IGN) continue;
            struct sigaction handler {};
            handler.sa_handler = on_signal;
            sigemptyset(&handler.sa_mask);
            for (const int blocked : kSignals) sigaddset(&handler.sa_mask, blocked);
            ::sigaction(signal_number, &handler, nullptr);
        }
        return true;
    }();
    (void)installed;
}

}  // namespace

int register_cleanup(const std::string& path, bool folder) {
    if (path.size() >= PATH_MAX) return -1;
    install_handlers();
    auto& table = slots();
    for (int i = 0; i < kSlots; ++i) {
        int expected = 0;
        if (!table[static_cast<std::size_t>(i)].state.compare_exchange_strong(expected, 1))
            continue;
        Slot& slot = table[static_cast<std::size_t>(i)];
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.state.store(folder ? 3 : 2);
        return i;
    }
    return -1;
}

void unregister_cleanup(int slot) {
    if (slot >= 0 && slot < kSlots) slots()[static_cast<std::size_t>(slot)].state.store(0);
}

#ifdef __EMSCRIPTEN__
// The browser has no getdents64 and no signals either: the C library's directory reading will do.
void remove_flat_folder(const char* path) noexcept {
    for (int pass = 0; pass < 4; ++pass) {
        DIR* dir = ::opendir(path);
        if (dir == nullptr) return;
        while (const dirent* entry = ::readdir(dir)) {
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
            if (::unlinkat(::dirfd(dir), name, 0) != 0)
                ::unlinkat(::dirfd(dir), name, AT_REMOVEDIR);
        }
        ::closedir(dir);
        if (::rmdir(path) == 0) break;
    }
}
#else
void remove_flat_folder(const char* path) noexcept {
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    alignas(8) static char buffer[8192];
    struct Entry {
        ino64_t inode;
        off64_t offset;
        unsigned short length;
        unsigned char type;
        char name[1];
    };
    // A few passes: entries removed during a pass may hide others from it.
    for (int pass = 0; pass < 4; ++pass) {
        ::lseek(fd, 0, SEEK_SET);
        for (;;) {
            const long n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
            if (n <= 0) break;
            for (long at = 0; at < n;) {
                const auto* entry = reinterpret_cast<const Entry*>(buffer + at);
                const char* name = entry->name;
                if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) {
                    if (::unlinkat(fd, name, 0) != 0) ::unlinkat(fd, name, AT_REMOVEDIR);
                }
                at += entry->length;
            }
        }
        if (::rmdir(path) == 0) break;
    }
    ::close(fd);
}
#endif

}  // namespace platform
