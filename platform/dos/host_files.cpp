// The batch commands' host files: bounded reads of regular files, the outputs of one call,
// atomic replacement, staged replacements synced together, standard output and temporary folders.
#include "platform/dos/host_files.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/dos/dos_host_file.hpp"
#include "platform/dos/host_calls.hpp"
#include "platform/dos/host_file_locks.hpp"
#include "platform/dos/host_files_cleanup.hpp"
#include "platform/dos/host_files_journal.hpp"
#include "platform/dos/host_files_recovery.hpp"
#include "platform/dos/host_files_replacement.hpp"
#include "platform/dos/shown_names.hpp"
#include "platform/pc/run_time_error.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    });
    return s;
}

const char* kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

[[noreturn]] void refuse_kind(const fs::path& path, mode_t mode) {
    throw HostFileError(ErrorCode::PathFileAccessError,
                        escaped_name(path) + ": " + kind_of(mode) + ", not a file to read");
}

std::string mebibytes(std::size_t bytes) {
    return std::to_string(bytes >> 20) + " MiB";
}

[[noreturn]] void refuse_size(const fs::path& path, std::int64_t size, std::size_t cap) {
    throw HostFileError(ErrorCode::PathFileAccessError,
                        escaped_name(path) + ": too large (" + std::to_string(size) +
                            " bytes; at most " + mebibytes(cap) + " are read)");
}

void write_all(int fd, std::span<const std::uint8_t> bytes, const fs::path& path) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            raise_host_file_error(errno, path);
        }
        done += static_cast<std::size_t>(n);
    }
}

// A descriptor that is closed when it goes.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Opens `path` for reading without waiting on a FIFO, and learns what it is.
void open_for_reading(const fs::path& path, Descriptor& file, struct stat& st) {
    file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (file.fd < 0) raise_host_file_error(errno, path);
    if (::fstat(file.fd, &st) != 0) raise_host_file_error(errno, path);
}

// Reads up to `count` bytes at `at` (all there are before the end).
std::vector<std::uint8_t> read_at(int fd, std::int64_t at, std::size_t count,
                                  const fs::path& path) {
    std::vector<std::uint8_t> bytes(count);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n =
            ::pread(fd, bytes.data() + done, count - done, at + static_cast<std::int64_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            raise_host_file_error(errno, path);
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

// Reads a stream to its end, refusing more than `cap` bytes; `expected` is room made at once.
// `pipe`: a pipe or FIFO opened without waiting, read as its writer writes it, to the writer's end
// (a FIFO whose writer has not come yet is waited for, and its bytes are never lost).
std::vector<std::uint8_t> read_to_end(int fd, std::size_t cap, const fs::path& path,
                                      std::size_t expected = 0, bool pipe = false) {
    if (!pipe) {
        // Straight into the bytes: a file of the size expected is read in one read and its end
        // seen in the next; one that has grown since is read on, up to the cap.
        std::vector<std::uint8_t> bytes(std::min(expected, cap) + 1);
        std::size_t done = 0;
        for (;;) {
            if (done == bytes.size()) bytes.resize(std::min(2 * bytes.size(), cap + 1));
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                raise_host_file_error(errno, path);
            }
            if (n == 0) break;
            done += static_cast<std::size_t>(n);
            if (done > cap) refuse_size(path, static_cast<std::int64_t>(done), cap);
        }
        bytes.resize(done);
        return bytes;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[64 * 1024];
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        if (pipe && ::poll(&ready, 1, -1) < 0) {
            if (errno == EINTR) continue;
            raise_host_file_error(errno, path);
        }
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR || (pipe && errno == EAGAIN)) continue;
            raise_host_file_error(errno, path);
        }
        if (n == 0) break;
        if (bytes.size() + static_cast<std::size_t>(n) > cap)
            refuse_size(path, static_cast<std::int64_t>(bytes.size()) + n, cap);
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

std::optional<std::pair<dev_t, ino_t>> id_of(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return std::make_pair(st.st_dev, st.st_ino);
}

}  // namespace

std::vector<std::uint8_t> read_whole_host_file(const fs::path& path, std::size_t cap) {
    Descriptor file;
    struct stat st {};
    open_for_reading(path, file, st);
    if (!S_ISREG(st.st_mode)) refuse_kind(path, st.st_mode);
    if (static_cast<std::uint64_t>(st.st_size) > cap) refuse_size(path, st.st_size, cap);
    // What the file holds now, which may have grown since: still no more than the cap.
    return read_to_end(file.fd, cap, path, static_cast<std::size_t>(st.st_size));
}

std::optional<std::vector<std::uint8_t>> read_host_file_if_present(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return read_whole_host_file(path);
}

std::vector<std::uint8_t> read_host_stream(const fs::path& path, std::size_t cap) {
    Descriptor file;
    struct stat st {};
    open_for_reading(path, file, st);
    if (S_ISFIFO(st.st_mode)) return read_to_end(file.fd, cap, path, 0, true);
    if (!S_ISREG(st.st_mode)) {
        refuse_kind(path, st.st_mode);
    } else if (static_cast<std::uint64_t>(st.st_size) > cap) {
        refuse_size(path, st.st_size, cap);
    }
    return read_to_end(file.fd, cap, path, static_cast<std::size_t>(st.st_size));
}

HostFileEnds read_host_file_ends(const fs::path& path, std::size_t cap, std::size_t head,
                                 std::size_t tail) {
    Descriptor file;
    struct stat st {};
    open_for_reading(path, file, st);
    if (!S_ISREG(st.st_mode)) refuse_kind(path, st.st_mode);
    HostFileEnds ends;
    ends.size = st.st_size;
    if (static_cast<std::uint64_t>(st.st_size) <= cap) {
        ends.whole = true;
        ends.head = read_to_end(file.fd, cap, path, static_cast<std::size_t>(st.st_size));
        ends.size = static_cast<std::int64_t>(ends.head.size());
        return ends;
    }
    ends.head = read_at(file.fd, 0, head, path);
    const std::int64_t from =
        std::max<std::int64_t>(0, st.st_size - static_cast<std::int64_t>(tail));
    ends.tail = read_at(file.fd, from, tail, path);
    return ends;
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

// The key of `path` with each directory's absolute path found once in `directories`.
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

// The folder a file lies in.
fs::path folder_of(const fs::path& file) {
    return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

}  // namespace

std::pair<fs::path, std::string> HostInputs::key_of(const fs::path& path) const {
    return case_free_key(path, directories_);
}

void HostInputs::add(const fs::path& path) {
    if (const auto id = id_of(path)) by_id_.emplace(*id, path);
    by_key_.emplace(key_of(path), path);
}

std::optional<fs::path> HostInputs::input_at(const fs::path& output, bool absent) const {
    return input_with(output, absent ? std::nullopt : id_of(output));
}

std::optional<fs::path> HostInputs::input_with(
    const fs::path& output, const std::optional<std::pair<dev_t, ino_t>>& id) const {
    if (id) {
        if (const auto found = by_id_.find(*id); found != by_id_.end()) return found->second;
    }
    if (const auto found = by_key_.find(key_of(output)); found != by_key_.end())
        return found->second;
    return std::nullopt;
}

namespace {

// A standard stream the program holds open for writing, as the file it is.
struct WritableStream {
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
    dev_t special = 0;
};

// Standard output and error where they are open for writing: a fact of the process, looked at
// once.
const std::vector<WritableStream>& writable_standard_streams() {
    static const std::vector<WritableStream> streams = [] {
        std::vector<WritableStream> found;
        for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
            struct stat open {};
            const int flags = ::fcntl(fd, F_GETFL);
            if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY || ::fstat(fd, &open) != 0) continue;
            found.push_back(WritableStream{fd, open.st_dev, open.st_ino, open.st_rdev});
        }
        return found;
    }();
    return streams;
}

std::optional<int> stream_of(const struct stat& st) {
    for (const WritableStream& stream : writable_standard_streams()) {
        if (stream.device == st.st_dev && stream.inode == st.st_ino && stream.special == st.st_rdev)
            return stream.fd;
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> open_output_stream(const fs::path& path) {
    if (path == "-") return STDOUT_FILENO;
    if (writable_standard_streams().empty()) return std::nullopt;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return stream_of(st);
}

HostInputs::Output HostInputs::examine(const fs::path& output, bool absent) const {
    if (output == "-") return Output{STDOUT_FILENO, std::nullopt};
    struct stat st {};
    if (absent || ::stat(output.c_str(), &st) != 0)
        return Output{std::nullopt, input_with(output, {})};
    if (const auto stream = stream_of(st)) return Output{stream, std::nullopt};
    return Output{std::nullopt, input_with(output, std::make_pair(st.st_dev, st.st_ino))};
}

void check_output(const fs::path& output, const HostInputs& inputs, bool absent) {
    if (const auto input = inputs.input_at(output, absent)) {
        const std::string same =
            *input == output ? "" : " (the same file as " + escaped_name(*input) + ")";
        throw HostFileError(ErrorCode::PathFileAccessError,
                            escaped_name(output) + ": is an input of this command" + same +
                                "; refusing to overwrite it");
    }
}

bool write_host_output(const fs::path& path, std::span<const std::uint8_t> bytes,
                       const HostInputs& inputs, bool replace) {
    if (const auto stream = open_output_stream(path)) {
        write_all(*stream, bytes, path);
        return true;
    }
    check_output(path, inputs);
    return write_host_file_atomically(path, bytes, replace);
}

bool write_host_file_atomically(const fs::path& path, std::span<const std::uint8_t> bytes,
                                bool replace) {
    PendingHostFile file(whole_host(), path);
    file.write(bytes);
    file.sync();
    if (file.place(replace) == PendingHostFile::Placed::Kept) return false;
    file.sync_folder();
    return true;
}

void replace_host_file_tail(const fs::path& path, std::span<const std::uint8_t> tail) {
    replace_host_tail(whole_host(), path, tail, true);
}

HostFileReplacements::HostFileReplacements() {
    // Each staged file holds its new file and its directory open until commit(): room for a
    // few hundred of them where the soft limit is lower than the hard one.
    constexpr rlim_t kWanted = 4096;
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < kWanted &&
        limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = std::min(limit.rlim_max, kWanted);
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}
HostFileReplacements::~HostFileReplacements() {
    if (syncing_.joinable()) syncing_.join();
}

void HostFileReplacements::stage(const fs::path& path, std::span<const std::uint8_t> bytes,
                                 bool replace) {
    Begun file = begin(path);
    file.write(bytes);
    stage_begun(path, std::move(file), replace);
}

HostFileReplacements::Begun::Begun() = default;
HostFileReplacements::Begun::~Begun() = default;
HostFileReplacements::Begun::Begun(Begun&&) noexcept = default;
HostFileReplacements::Begun& HostFileReplacements::Begun::operator=(Begun&&) noexcept = default;

void HostFileReplacements::Begun::write(std::span<const std::uint8_t> bytes) {
    file_->write(bytes);
    // Its write-back starts now, so that the syncs of many files in commit() overlap instead of
    // waiting one after the other.
    ::sync_file_range(file_->fd(), 0, 0, SYNC_FILE_RANGE_WRITE);
}

HostFileReplacements::Begun HostFileReplacements::begin(const fs::path& path) {
    Begun file;
    file.file_ = std::make_unique<PendingHostFile>(whole_host(), path);
    return file;
}

std::optional<HostFileReplacements::Begun> HostFileReplacements::begin_beside(
    const fs::path& path) {
    auto made = std::make_unique<PendingHostFile>(whole_host(), path, true);
    if (!made->made()) return std::nullopt;
    Begun file;
    file.file_ = std::move(made);
    return file;
}

void HostFileReplacements::stage_begun(const fs::path& path, Begun begun, bool replace) {
    std::unique_ptr<PendingHostFile> file = std::move(begun.file_);
    keys_.insert(case_free_key(path, directories_));
    keys_.insert(case_free_key(file->target(), directories_));
    staged_.push_back(Staged{path, std::move(file), replace});
}

bool HostFileReplacements::stages(const fs::path& path) const {
    return keys_.count(case_free_key(path, directories_)) != 0;
}

std::vector<int> HostFileReplacements::sync_files(const std::vector<Staged>& staged) {
    std::vector<int> errors(staged.size(), 0);
    std::vector<std::size_t> one_by_one;
    if (staged.size() >= kFilesSyncedTogether) {
        one_by_one = sync_by_file_system(staged, errors);
    } else {
        for (std::size_t i = 0; i < staged.size(); ++i) one_by_one.push_back(i);
    }
    sync_one_by_one(staged, one_by_one, errors);
    return errors;
}

std::vector<std::size_t> HostFileReplacements::sync_by_file_system(
    const std::vector<Staged>& staged, std::vector<int>& errors) {
    // One sync of each file system the files lie on, so that the disk empties its write cache
    // once, not once for every file (which costs more than the writes on many disks); what other
    // programs wrote there is written out with them. Each file's own write errors are then asked
    // of it, with nothing left to write.
    std::vector<std::size_t> left;
    std::map<dev_t, std::vector<std::size_t>> by_device;
    for (std::size_t i = 0; i < staged.size(); ++i) {
        struct stat st {};
        if (::fstat(staged[i].file->fd(), &st) == 0)
            by_device[st.st_dev].push_back(i);
        else
            left.push_back(i);
    }
    constexpr unsigned kWaitForWrites =
        SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
    for (const auto& [device, files] : by_device) {
        const int error = sync_file_system(staged[files.front()].file->fd());
        if (error == ENOSYS) {
            left.insert(left.end(), files.begin(), files.end());
            continue;
        }
        for (const std::size_t i : files) {
            errors[i] = error;
            if (error == 0 && ::sync_file_range(staged[i].file->fd(), 0, 0, kWaitForWrites) != 0)
                errors[i] = errno;
        }
    }
    return left;
}

void HostFileReplacements::sync_one_by_one(const std::vector<Staged>& staged,
                                           const std::vector<std::size_t>& files,
                                           std::vector<int>& errors) {
    // Several syncs waiting at once are committed by the file system together, so a few threads
    // share the files out; one after the other, each sync would wait for a commit of its own.
    constexpr std::size_t kSyncThreads = 16;
    std::atomic<std::size_t> next{0};
    const auto sync_next = [&] {
        for (std::size_t n = next++; n < files.size(); n = next++) {
            if (::fsync(staged[files[n]].file->fd()) != 0) errors[files[n]] = errno;
        }
    };
    std::vector<std::thread> threads;
    const std::size_t helpers = std::min(kSyncThreads, files.size()) - (files.empty() ? 0 : 1);
    try {
        for (std::size_t t = 0; t < helpers; ++t) threads.emplace_back(sync_next);
    } catch (const std::system_error&) {
        // Fewer threads than asked for: the ones there are (and this one) sync the rest.
    }
    sync_next();
    for (std::thread& thread : threads) thread.join();
}

void HostFileReplacements::start_syncing() {
    if (syncing_.joinable() || staged_.empty()) return;
    try {
        syncing_ = std::thread([this] { sync_errors_ = sync_files(staged_); });
    } catch (const std::system_error&) {
        // No thread to spare: commit() syncs them.
    }
}

std::vector<HostFileReplacements::Failure> HostFileReplacements::commit() {
    std::vector<int> sync_errors;
    if (syncing_.joinable()) {
        syncing_.join();
        sync_errors = std::move(sync_errors_);
        sync_errors_.clear();
    }
    std::vector<Staged> staged = take_staged();
    std::vector<Failure> failures;
    // The new files are synced before any is put in place, then each folder that got one, so
    // that the new names are durable too.
    if (sync_errors.size() != staged.size()) sync_errors = sync_files(staged);
    // The names of their own that the files replacing others have for the moment of the rename,
    // in the journal in one write before any of them exists (not one write for each file).
    std::vector<LeftoverRecord> reserved;
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    for (std::size_t i = 0; i < staged.size() && !ec; ++i) {
        if (sync_errors[i] != 0 || !staged[i].replace) continue;
        if (auto record = staged[i].file->reserve_hidden(cwd))
            reserved.push_back(std::move(*record));
    }
    if (!reserved.empty()) journal_leftovers(reserved);
    // The files placed, by folder: a folder whose entries cannot be made durable fails them all.
    std::vector<std::pair<const PendingHostFile*, std::vector<std::size_t>>> folders;
    std::map<fs::path, std::size_t> folder_index;
    for (std::size_t i = 0; i < staged.size(); ++i) {
        Staged& file = staged[i];
        try {
            if (sync_errors[i] != 0) raise_host_file_error(sync_errors[i], file.requested);
            if (file.file->place(file.replace) == PendingHostFile::Placed::Kept) {
                kept_.push_back(file.requested);
                continue;
            }
            const fs::path folder = folder_of(file.file->target());
            const auto [at, added] = folder_index.emplace(folder, folders.size());
            if (added) folders.emplace_back(file.file.get(), std::vector<std::size_t>{});
            folders[at->second].second.push_back(i);
        } catch (const HostFileError& failure) {
            failures.push_back(Failure{file.requested, failure});
        }
    }
    for (const auto& [first, placed] : folders) {
        try {
            first->sync_folder();
        } catch (const HostFileError& failure) {
            for (const std::size_t i : placed)
                failures.push_back(Failure{staged[i].requested, failure});
        }
    }
    return failures;
}

void HostFileReplacements::commit_together() {
    std::vector<Staged> staged = take_staged();
    const std::vector<int> sync_errors = sync_files(staged);
    for (std::size_t i = 0; i < staged.size(); ++i) {
        if (sync_errors[i] != 0) raise_host_file_error(sync_errors[i], staged[i].requested);
    }
    // Every file of the group is locked, in one step and one order, before any of them changes,
    // and what dead runs left of changes of them is put right first.
    FileLocks locks;
    bool in_place = false;
    for (const Staged& file : staged) {
        file.file->add_lock(locks);
        in_place = in_place || file.file->changes_in_place();
    }
    locks.lock_all();
    if (in_place) settle_abandoned_changes(staged.front().requested);
    // A signal waits until the group is whole or put back; a kill leaves the journal, by which
    // the next run puts the old files back.
    const sigset_t signals = ending_signals();
    sigset_t before;
    ::pthread_sigmask(SIG_BLOCK, &signals, &before);
    struct Unblock {
        sigset_t& before;
        ~Unblock() { ::pthread_sigmask(SIG_SETMASK, &before, nullptr); }
    } unblock{before};
    try {
        for (Staged& file : staged) file.file->keep_old();
        for (Staged& file : staged) file.file->place();
        std::vector<fs::path> synced;
        for (Staged& file : staged) {
            const fs::path folder = folder_of(file.file->target());
            if (std::find(synced.begin(), synced.end(), folder) != synced.end()) continue;
            file.file->sync_folder();
            synced.push_back(folder);
        }
        journal_group_done();
    } catch (const HostFileError&) {
        for (std::size_t i = staged.size(); i-- > 0;) staged[i].file->put_old_back();
        throw;
    }
    for (Staged& file : staged) file.file->drop_old();
}

std::vector<HostFileReplacements::Staged> HostFileReplacements::take_staged() {
    std::vector<Staged> staged = std::move(staged_);
    staged_.clear();
    keys_.clear();
    directories_.clear();
    kept_.clear();
    return staged;
}

void write_standard_output(std::span<const std::uint8_t> bytes) {
    write_all(STDOUT_FILENO, bytes, "standard output");
}

TemporaryDirectory::TemporaryDirectory() {
    try {
        folder_.path();
    } catch (const RunTimeError& error) {
        throw HostFileError(error.code(), "cannot make a temporary directory: " + error.detail());
    }
}

}  // namespace platform
