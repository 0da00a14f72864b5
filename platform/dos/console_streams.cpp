// Standard input, the terminal test and the steady clock of the batch commands.
#include "platform/dos/console_streams.hpp"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "platform/dos/host_files.hpp"

namespace platform {

std::vector<std::uint8_t> read_standard_input() {
    std::vector<std::uint8_t> bytes;
    std::uint8_t block[65536];
    for (;;) {
        // A pipe or terminal may deliver less than a full block, so a short read does not end the
        // loop; only 0 does.
        const ssize_t n = ::read(STDIN_FILENO, block, sizeof block);
        if (n == 0) return bytes;
        if (n < 0) {
            // A signal arrived before any byte was read, so trying again loses nothing.
            if (errno == EINTR) continue;
            throw HostFileError(ErrorCode::DeviceIoError,
                                std::string("standard input: ") + std::strerror(errno));
        }
        bytes.insert(bytes.end(), block, block + n);
    }
}

bool standard_error_is_terminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

// The starting point is unspecified, so only the difference between two calls means anything.
double steady_seconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

}  // namespace platform
