// Small helpers of the DOS layer's tests: the error an action raises, a host directory's names,
// and checks that need permissions to count (run as an unprivileged user when the tests run as
// root).
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/pc/run_time_error.hpp"

namespace dos_test {

template <typename F>
platform::ErrorCode error_of(F&& f) {
    try {
        f();
    } catch (const platform::RunTimeError& e) {
        return e.code();
    }
    ADD_FAILURE() << "no error raised";
    return platform::ErrorCode::IllegalFunctionCall;
}

inline std::vector<std::string> names_in(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs `check` where file permissions apply: directly, or as root in a child process that has
// become the user "nobody". True when the check passed.
inline bool with_permissions(const std::function<bool()>& check) {
    if (::geteuid() != 0) return check();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        bool ok = false;
        try {
            ok = check();
        } catch (...) {
            ok = false;
        }
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace dos_test
