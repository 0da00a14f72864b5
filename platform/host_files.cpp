// Host file access of the batch commands: whole-file reads, atomic replacement, standard output
// and temporary directories.
#include "platform/host_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#include "platform/run_time_error.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Errors without a closer match, such as refused permission or the EISDIR raised below, become a
// path/file access error.
ErrorCode code_of_errno(int error) {
    switch (error) {
        case ENOENT:
            return ErrorCode::FileNotFound;
        case ENOTDIR:
            return ErrorCode::PathNotFound;
        case ENOSPC:
        case EDQUOT:
            return ErrorCode::DiskFull;
        case EIO:
            return ErrorCode::DeviceIoError;
        default:
            return ErrorCode::PathFileAccessError;
    }
}

[[noreturn]] void raise_errno(const fs::path& path, int error) {
    throw HostFileError(code_of_errno(error), path.string() + ": " + std::strerror(error));
}

// Changes ASCII letters only, independent of the locale; bytes above 127, as in UTF-8 names, pass
// through unchanged.
std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    });
    return s;
}

void write_all(int fd, std::span<const std::uint8_t> bytes, const fs::path& path) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may accept only part of the data: if 4 of 10 bytes go out, the next round starts
        // at byte 4 with 6 left.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // A signal arrived before anything was written, so the same range is tried again.
            if (errno == EINTR) continue;
            raise_errno(path, errno);
        }
        done += static_cast<std::size_t>(n);
    }
}

// Closes and removes the temporary file unless it was renamed into place.
struct PendingFile {
    // A negative fd and an empty path each mean there is nothing to release, so the destructor
    // suits every stage of the write.
    int fd = -1;
    std::string path;
    bool placed = false;
    ~PendingFile() {
        if (fd >= 0) ::close(fd);
        if (!placed && !path.empty()) ::unlink(path.c_str());
    }
};

}  // namespace

std::vector<std::uint8_t> read_whole_host_file(const fs::path& path) {
    std::error_code ec;
    // On Linux a directory can be opened for reading and fails only later, so it is refused here
    // with its proper reason.
    if (fs::is_directory(path, ec)) raise_errno(path, EISDIR);
    std::ifstream in(path, std::ios::binary);
    // The stream need not set errno; a zero is reported as a missing file.
    if (!in) raise_errno(path, errno != 0 ? errno : ENOENT);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    if (in.bad()) raise_errno(path, EIO);
    return bytes;
}

std::optional<std::vector<std::uint8_t>> read_host_file_if_present(const fs::path& path) {
    std::error_code ec;
    // A check that itself fails also counts as absent. Once something is found, a failure to read
    // it still raises.
    if (!fs::exists(path, ec)) return std::nullopt;
    return read_whole_host_file(path);
}

bool is_host_directory(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool host_file_exists(const fs::path& path) {
    std::error_code ec;
    // Links are followed, so a link to a regular file counts; directories and devices do not.
    return fs::is_regular_file(path, ec);
}

fs::path full_host_path(const fs::path& path) {
    std::error_code ec;
    const fs::path full = fs::absolute(path, ec);
    // The .. parts are removed from the text alone, without looking at links: a/../b becomes b
    // even where a is a link elsewhere. If the absolute path cannot be formed, the given one is
    // used.
    return (ec ? path : full).lexically_normal();
}

void write_host_file_atomically(const fs::path& requested, std::span<const std::uint8_t> bytes) {
    std::error_code ec;
    fs::path path = requested;
    // Renaming over a link would replace the link itself, so its target becomes the destination,
    // even if that target does not exist yet.
    if (fs::is_symlink(path, ec)) path = fs::weakly_canonical(path, ec);
    if (fs::is_directory(path, ec)) raise_errno(requested, EISDIR);
    // The temporary file must share the destination's directory, since rename cannot cross file
    // systems.
    const fs::path directory = path.parent_path().empty() ? fs::path(".") : path.parent_path();

    PendingFile pending;
    pending.path = (directory / ("." + path.filename().string() + ".XXXXXX")).string();
    // mkstemp replaces the X's in pending.path itself, so the destructor knows the real name.
    pending.fd = ::mkstemp(pending.path.data());
    if (pending.fd < 0) {
        // errno is saved before other calls can change it, and the path is cleared because no file
        // was created to remove.
        const int error = errno;
        pending.path.clear();
        raise_errno(requested, error);
    }

    struct stat old {};
    mode_t mode = 0;
    if (::stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives
        // a new file 0644 in place of mkstemp's owner-only mode.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(pending.fd, mode) != 0) raise_errno(requested, errno);

    write_all(pending.fd, bytes, requested);
    // The data must reach the disk before the rename, or a crash could leave the name on an
    // incomplete file.
    if (::fsync(pending.fd) != 0) raise_errno(requested, errno);
    const int fd = pending.fd;
    // Given up before the close, so that a failing close is not repeated by the destructor, which
    // still removes the file.
    pending.fd = -1;
    if (::close(fd) != 0) raise_errno(requested, errno);
    if (::rename(pending.path.c_str(), path.c_str()) != 0) raise_errno(requested, errno);
    pending.placed = true;
}

void write_standard_output(std::span<const std::uint8_t> bytes) {
    write_all(STDOUT_FILENO, bytes, "standard output");
}

TemporaryDirectory::TemporaryDirectory() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = fs::temp_directory_path() / ("vgapal-" + std::to_string(random()));
        std::error_code ec;
        // False also when the name is already taken, so a clash just leads to another random
        // number.
        if (fs::create_directory(candidate, ec)) {
            path_ = candidate;
            return;
        }
    }
    throw HostFileError(ErrorCode::PathFileAccessError, "cannot make a temporary directory");
}

TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ec;
    // The error code form keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
}

std::string host_name_ignoring_case(const fs::path& directory, const std::string& name) {
    std::error_code ec;
    const fs::path dir = directory.empty() ? fs::path(".") : directory;
    if (fs::exists(dir / name, ec)) return name;
    std::vector<std::string> matches;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string candidate = entry.path().filename().string();
        if (upper(candidate) == upper(name)) matches.push_back(candidate);
    }
    if (matches.empty()) return name;
    // Directory order is not fixed, so sorting makes the choice repeatable: for Readme, README
    // wins over readme because capitals sort first.
    std::sort(matches.begin(), matches.end());
    return matches.front();
}

}  // namespace platform
