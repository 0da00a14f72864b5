// The fault tests' helpers: error capture, directory snapshots and unprivileged child runs.
#include "tests/faults/fault_support.hpp"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <iterator>

#include "platform/dos/dos.hpp"

namespace fault_support {

namespace fs = std::filesystem;

std::optional<platform::ErrorCode> error_of(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const platform::RunTimeError& e) {
        platform::discard_open_files();
        return e.code();
    }
    return std::nullopt;
}

std::set<std::string> snapshot(const fs::path& dir) {
    std::set<std::string> entries;
    for (const auto& entry :
         fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied)) {
        std::string line = fs::relative(entry.path(), dir).string();
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::uint64_t sum = 1469598103934665603ull;
            for (auto it = std::istreambuf_iterator<char>(in);
                 it != std::istreambuf_iterator<char>(); ++it) {
                sum = (sum ^ static_cast<unsigned char>(*it)) * 1099511628211ull;
            }
            line += " " + std::to_string(entry.file_size()) + " " + std::to_string(sum);
        }
        entries.insert(line);
    }
    return entries;
}

std::vector<std::uint8_t> pattern(std::size_t size, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 7 + seed) % 64);
    return bytes;
}

std::string run_unprivileged(const std::function<std::string()>& check) {
    std::array<int, 2> pipe_ends{-1, -1};
    if (::pipe(pipe_ends.data()) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        ::close(pipe_ends[0]);
        std::string verdict;
        constexpr uid_t kNobody = 65534;
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            verdict = "cannot become nobody";
        } else {
            try {
                verdict = check();
            } catch (const std::exception& e) {
                verdict = std::string("exception: ") + e.what();
            }
        }
        if (::write(pipe_ends[1], verdict.data(), verdict.size()) < 0) ::_exit(3);
        ::close(pipe_ends[1]);
        ::_exit(0);
    }
    ::close(pipe_ends[1]);
    std::string verdict;
    std::array<char, 256> chunk{};
    for (ssize_t n = 0; (n = ::read(pipe_ends[0], chunk.data(), chunk.size())) > 0;) {
        verdict.append(chunk.data(), static_cast<std::size_t>(n));
    }
    ::close(pipe_ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child ended abnormally: " + verdict;
    return verdict;
}

}  // namespace fault_support
