// Host file access of the batch commands: whole-file reads, atomic replacement, standard output
// and temporary directories.
#include "platform/dos/host_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/pc/run_time_error.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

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

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    });
    return s;
}

void write_all(int fd, std::span<const std::uint8_t> bytes, const fs::path& path) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            raise_errno(path, errno);
        }
        done += static_cast<std::size_t>(n);
    }
}

// Closes and removes the temporary file unless it was renamed into place.
struct PendingFile {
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
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) raise_errno(path, errno);
    PendingFile file;  // closes the descriptor
    file.fd = fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0) raise_errno(path, errno);
    if (S_ISDIR(st.st_mode)) raise_errno(path, EISDIR);
    if (::fcntl(fd, F_SETFL, 0) != 0) raise_errno(path, errno);  // blocking reads from here
    // The size the file has now, grown as long as reads still give bytes.
    std::vector<std::uint8_t> bytes(S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) + 1
                                                        : 64 * 1024);
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            raise_errno(path, errno);
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

std::optional<std::vector<std::uint8_t>> read_host_file_if_present(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return std::nullopt;
    return read_whole_host_file(path);
}

bool is_host_directory(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool host_file_exists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

fs::path full_host_path(const fs::path& path) {
    std::error_code ec;
    const fs::path full = fs::absolute(path, ec);
    return (ec ? path : full).lexically_normal();
}

namespace {

// The file to replace for `requested` (a link followed) and a complete new file beside it with
// the old one's permissions, written but not synced.
struct NewFile {
    fs::path target;
    PendingFile pending;
};

void write_new_file(const fs::path& requested, std::span<const std::uint8_t> bytes, NewFile& out) {
    std::error_code ec;
    out.target = requested;
    if (fs::is_symlink(out.target, ec)) out.target = fs::weakly_canonical(out.target, ec);
    if (fs::is_directory(out.target, ec)) raise_errno(requested, EISDIR);
    const fs::path& path = out.target;
    const fs::path directory = path.parent_path().empty() ? fs::path(".") : path.parent_path();

    PendingFile& pending = out.pending;
    std::string hidden_name = ".";
    hidden_name += path.filename().string();
    hidden_name += ".XXXXXX";
    pending.path = (directory / hidden_name).string();
    pending.fd = ::mkstemp(pending.path.data());
    if (pending.fd < 0) {
        const int error = errno;
        pending.path.clear();
        raise_errno(requested, error);
    }

    struct stat old {};
    mode_t mode = 0;
    if (::stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(pending.fd, mode) != 0) raise_errno(requested, errno);
    write_all(pending.fd, bytes, requested);
}

void close_new_file(const fs::path& requested, PendingFile& pending) {
    const int fd = pending.fd;
    pending.fd = -1;
    if (::close(fd) != 0) raise_errno(requested, errno);
}

// The directory of `path` as an absolute path without links, and its name in upper case: two
// paths with the same key name the same file where names do not depend on case. `directories`
// keeps each directory's absolute path once found.
std::pair<fs::path, std::string> case_free_key(const fs::path& path,
                                               std::map<fs::path, fs::path>& directories) {
    const fs::path parent = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    auto found = directories.find(parent);
    if (found == directories.end()) {
        std::error_code ec;
        fs::path directory = fs::weakly_canonical(parent, ec);
        if (ec) directory = full_host_path(parent);
        found = directories.emplace(parent, std::move(directory)).first;
    }
    return {found->second, upper(path.filename().string())};
}

// Makes the entries of `folder` durable; a folder that cannot be opened or synced (some file
// systems refuse it) leaves its entries to the file system's own write-back.
void sync_folder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void write_host_file_atomically(const fs::path& requested, std::span<const std::uint8_t> bytes) {
    NewFile file;
    write_new_file(requested, bytes, file);
    if (::fsync(file.pending.fd) != 0) raise_errno(requested, errno);
    close_new_file(requested, file.pending);
    if (::rename(file.pending.path.c_str(), file.target.c_str()) != 0)
        raise_errno(requested, errno);
    file.pending.placed = true;
    sync_folder(file.target.parent_path().empty() ? fs::path(".") : file.target.parent_path());
}

void write_host_file(const fs::path& path, std::span<const std::uint8_t> bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) raise_errno(path, errno);
    PendingFile file;  // closes the descriptor on a failure; the file is left to its directory
    file.fd = fd;
    write_all(fd, bytes, path);
    // Cut to length after writing over the old bytes: a file cut to nothing is written out at
    // once by the file system, to guard a rewrite that was not synced.
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) raise_errno(path, errno);
    close_new_file(path, file);
}

HostFileReplacements::~HostFileReplacements() {
    for (const Staged& staged : staged_) {
        if (staged.fd >= 0) ::close(staged.fd);
        ::unlink(staged.temp.c_str());
    }
}

void HostFileReplacements::stage(const fs::path& path, std::span<const std::uint8_t> bytes) {
    NewFile file;
    write_new_file(path, bytes, file);
    // The file stays open until commit() syncs it; its write-back starts now, so that the syncs
    // of many files overlap instead of waiting one after the other.
    ::sync_file_range(file.pending.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    staged_.push_back(Staged{path, file.target, file.pending.path, file.pending.fd,
                             case_free_key(path, directories_),
                             case_free_key(file.target, directories_)});
    file.pending.fd = -1;
    file.pending.placed = true;  // the list owns the temporary now
}

bool HostFileReplacements::stages(const fs::path& path) const {
    const auto key = case_free_key(path, directories_);
    return std::any_of(staged_.begin(), staged_.end(), [&](const Staged& staged) {
        return staged.requested_key == key || staged.target_key == key;
    });
}

std::vector<int> HostFileReplacements::sync_files(const std::vector<Staged>& staged) {
    // Several syncs waiting at once are committed by the file system together, so a few threads
    // share the files out; one after the other, each sync would wait for a commit of its own.
    constexpr std::size_t kSyncThreads = 16;
    std::vector<int> errors(staged.size(), 0);
    std::atomic<std::size_t> next{0};
    const auto sync_next = [&] {
        for (std::size_t i = next++; i < staged.size(); i = next++) {
            if (::fsync(staged[i].fd) != 0) errors[i] = errno;
        }
    };
    std::vector<std::thread> threads;
    const std::size_t helpers = std::min(kSyncThreads, staged.size()) - (staged.empty() ? 0 : 1);
    try {
        for (std::size_t t = 0; t < helpers; ++t) threads.emplace_back(sync_next);
    } catch (const std::system_error&) {
        // Fewer threads than asked for: the ones there are (and this one) sync the rest.
    }
    sync_next();
    for (std::thread& thread : threads) thread.join();
    return errors;
}

std::vector<HostFileReplacements::Failure> HostFileReplacements::commit() {
    std::vector<Staged> staged = std::move(staged_);
    staged_.clear();
    directories_.clear();
    std::vector<Failure> failures;
    // Only the program's own new files are synced, each before it is renamed over its target,
    // then each folder that got one, so that the new names are durable too. Syncing the whole
    // file system instead would also wait for other programs' data.
    std::vector<fs::path> folders;
    const std::vector<int> sync_errors = sync_files(staged);
    for (std::size_t i = 0; i < staged.size(); ++i) {
        Staged& file = staged[i];
        int error = sync_errors[i];
        if (::close(file.fd) != 0 && error == 0) error = errno;
        file.fd = -1;
        if (error == 0 && ::rename(file.temp.c_str(), file.target.c_str()) != 0) error = errno;
        if (error != 0) {
            ::unlink(file.temp.c_str());
            failures.push_back(Failure{
                file.requested, HostFileError(code_of_errno(error), file.requested.string() + ": " +
                                                                        std::strerror(error))});
            continue;
        }
        fs::path folder =
            file.target.parent_path().empty() ? fs::path(".") : file.target.parent_path();
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(std::move(folder));
    }
    for (const fs::path& folder : folders) sync_folder(folder);
    return failures;
}

void write_standard_output(std::span<const std::uint8_t> bytes) {
    write_all(STDOUT_FILENO, bytes, "standard output");
}

namespace {

// The user's own runtime folder (private, and in memory on most systems) when there is one,
// else the host's temporary folder.
fs::path temporary_folder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    if (runtime != nullptr && *runtime == '/' && fs::is_directory(runtime, ec)) return runtime;
    return fs::temp_directory_path();
}

}  // namespace

TemporaryDirectory::TemporaryDirectory() {
    std::random_device random;
    const fs::path folder = temporary_folder();
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = folder / ("vgapal-" + std::to_string(random()));
        if (::mkdir(candidate.c_str(), 0700) == 0) {
            path_ = candidate;
            return;
        }
    }
    throw HostFileError(ErrorCode::PathFileAccessError, "cannot make a temporary directory");
}

TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string host_name_ignoring_case(const fs::path& directory, const std::string& name) {
    return HostNamesIgnoringCase().name_of(directory, name);
}

std::string HostNamesIgnoringCase::name_of(const fs::path& directory, const std::string& name) {
    std::error_code ec;
    const fs::path dir = directory.empty() ? fs::path(".") : directory;
    if (fs::exists(dir / name, ec)) return name;
    auto listing = listings_.find(dir);
    if (listing == listings_.end()) {
        std::multimap<std::string, std::string> entries;
        for (const auto& entry : fs::directory_iterator(dir, ec)) {
            const std::string candidate = entry.path().filename().string();
            entries.emplace(upper(candidate), candidate);
        }
        listing = listings_.emplace(dir, std::move(entries)).first;
    }
    const auto [first, last] = listing->second.equal_range(upper(name));
    if (first == last) return name;
    std::string match = first->second;
    for (auto it = first; it != last; ++it) match = std::min(match, it->second);
    return match;
}

}  // namespace platform
