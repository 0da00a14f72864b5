// The journals of the program's files beside the user's, and the recovery of those a dead run
// left: journals are made as vgapal-journal-new-XXXXXX, locked, then renamed to
// vgapal-journal-XXXXXX, so a journal under the second name whose lock is free has lost its
// owner.
#include "platform/dos/host_files_recovery.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/dos/dos_host_file.hpp"
#include "platform/dos/host_calls.hpp"
#include "platform/dos/host_file_error.hpp"
#include "platform/dos/host_files_cleanup.hpp"
#include "platform/dos/private_folder.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kJournalPrefix = "vgapal-journal-";
constexpr const char* kNewJournalPrefix = "vgapal-journal-new-";
constexpr std::array<char, 16> kBackupMagic{'v', 'g', 'a', 'p', 'a', 'l', '-', 'b',
                                            'a', 'c', 'k', 'u', 'p', '-', '1', '\n'};
constexpr std::size_t kHeaderFields = 7;
constexpr std::size_t kPathAt = kBackupMagic.size() + kHeaderFields * 8 + 4;

// An existing directory of the user's alone, or one made so; false when it cannot be had.
bool own_folder(const fs::path& folder, bool make) {
    if (make) {
        std::error_code ec;
        fs::create_directories(folder.parent_path(), ec);
        ::mkdir(folder.c_str(), 0700);
    }
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// The cache folder's path by the environment, without making it.
fs::path cache_folder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/') return fs::path(cache) / "vgapal";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return fs::path(home) / ".cache" / "vgapal";
    return {};
}

// This process's journal: made on first need, removed at exit unless a backup stays in it. A
// child made by fork() (the tests make them) makes its own.
struct Journal {
    pid_t owner = 0;
    int fd = -1;
    fs::path path;
    int slot = -1;
    long outstanding = 0;
    bool keep = false;
    bool unusable = false;
};

Journal& journal() {
    static Journal j;
    if (j.owner != ::getpid()) {
        // Inherited from the parent: its file and lock are the parent's.
        if (j.fd >= 0) ::close(j.fd);
        if (j.slot >= 0) unregister_cleanup(j.slot);
        j = Journal{};
        j.owner = ::getpid();
    }
    return j;
}

void remove_journal_at_exit() {
    Journal& j = journal();
    if (j.fd < 0) return;
    if (!j.keep) ::unlink(j.path.c_str());
    unregister_cleanup(j.slot);
    ::close(j.fd);
    j.fd = -1;
}

// Makes the journal in `folder`; false when it cannot be made there.
bool make_journal(const fs::path& folder) {
    Journal& j = journal();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string pattern = (folder / (std::string(kNewJournalPrefix) + "XXXXXX")).string();
        const int fd = make_unique_file(pattern.data(), O_CLOEXEC | O_APPEND);
        if (fd < 0) return false;
        // Where the file system has no locks a journal is never taken for abandoned: a sweep
        // cannot lock it either.
        (void)::flock(fd, LOCK_EX);
        const fs::path live =
            folder / (std::string(kJournalPrefix) + pattern.substr(pattern.size() - 6));
        const int renamed = rename_to_new_name(pattern.c_str(), live.c_str());
        if (renamed == 0) {
            j.fd = fd;
            j.path = live;
            j.slot = register_journal(live.string());
            static const bool registered = [] {
                std::atexit(remove_journal_at_exit);
                return true;
            }();
            (void)registered;
            return true;
        }
        const int error = errno;
        ::close(fd);
        ::unlink(pattern.c_str());
        if (error != EEXIST && error != ENOENT) return false;
    }
    return false;
}

bool ensure_journal() {
    Journal& j = journal();
    if (j.fd >= 0) return true;
    if (j.unusable) return false;
    const fs::path folder = recovery_folder();
    if (!folder.empty() && make_journal(folder)) return true;
    j.unusable = true;
    return false;
}

void put_u64(std::vector<char>& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint64_t get_u64(const char* in) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(in[i]);
    return value;
}

// Reads `count` bytes at `at`; false when the file holds fewer.
bool read_exactly(int fd, char* out, std::size_t count, std::int64_t at) {
    for (std::size_t done = 0; done < count;) {
        const ssize_t n = ::pread(fd, out + done, count - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool read_backup_header(int fd, BackupHeader& header) {
    std::array<char, kPathAt> fixed{};
    if (!read_exactly(fd, fixed.data(), fixed.size(), 0)) return false;
    if (std::memcmp(fixed.data(), kBackupMagic.data(), kBackupMagic.size()) != 0) return false;
    const char* at = fixed.data() + kBackupMagic.size();
    header.device = get_u64(at);
    header.inode = get_u64(at + 8);
    header.offset = static_cast<std::int64_t>(get_u64(at + 16));
    header.length = static_cast<std::int64_t>(get_u64(at + 24));
    header.old_size = static_cast<std::int64_t>(get_u64(at + 32));
    header.mtime_sec = static_cast<std::int64_t>(get_u64(at + 40));
    header.mtime_nsec = static_cast<std::int64_t>(get_u64(at + 48));
    std::uint32_t path_length = 0;
    for (int i = 3; i >= 0; --i)
        path_length = (path_length << 8) | static_cast<unsigned char>(at[56 + i]);
    if (path_length == 0 || kPathAt + path_length > static_cast<std::size_t>(kBackupDataOffset))
        return false;
    header.path.resize(path_length);
    return read_exactly(fd, header.path.data(), path_length, static_cast<std::int64_t>(kPathAt)) &&
           header.offset >= 0 && header.length >= 0 && header.old_size >= 0;
}

void sync_folder_of(const fs::path& file) {
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A temporary's record names one of the program's hidden files: only such a name is removed.
bool names_a_temporary(const std::string& path) {
    return fs::path(path).filename().string().find(".vgapal-") != std::string::npos;
}

// Puts right what the open journal `fd` records; true when nothing is left to do.
bool replay_journal(int fd) {
    std::string records;
    std::array<char, std::size_t{64} * 1024> chunk{};
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, chunk.data(), chunk.size(), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        records.append(chunk.data(), static_cast<std::size_t>(n));
        at += n;
    }
    // What a group of files replaced together left: undone unless the group was complete.
    struct Pending {
        char mark;
        std::string path, target;
    };
    std::vector<Pending> pending;
    bool done = true;
    std::vector<std::string> fields;
    for (std::size_t at = 0; at < records.size();) {
        const std::size_t end = records.find('\0', at);
        if (end == std::string::npos) break;  // a record cut short: its file was never made
        fields.push_back(records.substr(at, end - at));
        at = end + 1;
        const std::string& record = fields.front();
        if (record.empty()) {
            fields.clear();
            continue;
        }
        const char mark = record.front();
        if (mark == 'O' && fields.size() < 2) continue;  // its target comes next
        const std::string path = record.substr(1);
        if (mark == 'T' && names_a_temporary(path)) {
            ::unlink(path.c_str());
        } else if (mark == 'B' && !restore_backup(path)) {
            done = false;
        } else if (mark == 'b' || mark == 'N' || mark == 'O') {
            pending.push_back({mark, path, mark == 'O' ? fields[1] : std::string()});
        } else if (mark == 'D') {
            // The group is complete: what kept its old files goes.
            for (const Pending& p : pending) {
                if (p.mark == 'b' || (p.mark == 'O' && names_a_temporary(p.path)))
                    ::unlink(p.path.c_str());
            }
            pending.clear();
        }
        fields.clear();
    }
    // A group cut short: each old file back, the last first.
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        if (it->mark == 'b' && !restore_backup(it->path)) done = false;
        if (it->mark == 'O' && names_a_temporary(it->path) &&
            ::rename(it->path.c_str(), it->target.c_str()) != 0 && errno != ENOENT)
            done = false;
        if (it->mark == 'N') ::unlink(it->path.c_str());
    }
    return done;
}

// The journals in `folder` whose owners died: each is replayed and removed while held.
void recover_in(const fs::path& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kJournalPrefix, 0) != 0) continue;
        const bool unfinished = name.rfind(kNewJournalPrefix, 0) == 0;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(entry.path().c_str(), &named) == 0 &&
            named.st_ino == held.st_ino && named.st_dev == held.st_dev) {
            // A journal not yet renamed holds nothing; one that was replays what it holds.
            if (unfinished || replay_journal(fd)) ::unlink(entry.path().c_str());
        }
        ::close(fd);
    }
}

}  // namespace

fs::path recovery_folder() {
    fs::path cache = cache_folder();
    if (!cache.empty() && own_folder(cache, true)) return cache;
    const fs::path temporary = temporary_root();
    return ::access(temporary.c_str(), W_OK | X_OK) == 0 ? temporary : fs::path();
}

std::string random_suffix() {
    std::uint32_t random = 0;
    if (::getrandom(&random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
        random = static_cast<std::uint32_t>(::getpid()) * 2654435761u;
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%08x", random);
    return text.data();
}

namespace {

char record_mark(Leftover kind) {
    switch (kind) {
        case Leftover::Temporary:
            return 'T';
        case Leftover::Backup:
            return 'B';
        case Leftover::GroupBackup:
            return 'b';
        case Leftover::OldFile:
            return 'O';
        case Leftover::NewFile:
            return 'N';
    }
    return 'T';
}

// Appends `record`; synced unless `synced` is false. 0 or the errno of the failure.
int append_record(const std::string& record, bool synced) {
    Journal& j = journal();
    int error = 0;
    for (std::size_t done = 0; done < record.size() && error == 0;) {
        const ssize_t n = ::write(j.fd, record.data() + done, record.size() - done);
        if (n < 0 && errno != EINTR) error = errno;
        if (n > 0) done += static_cast<std::size_t>(n);
    }
    if (error == 0 && synced && ::fdatasync(j.fd) != 0) error = errno;
    return error;
}

}  // namespace

void journal_leftover(Leftover kind, const std::string& path, const std::string& target) {
    const bool needed = kind != Leftover::Temporary;
    if (!ensure_journal()) {
        if (!needed) return;
        throw HostFileError(ErrorCode::PathFileAccessError,
                            path + ": no folder for the journal that would put the file right " +
                                "after a failure (set XDG_CACHE_HOME or TMPDIR)");
    }
    std::string record(1, record_mark(kind));
    record += path;
    record += '\0';
    if (kind == Leftover::OldFile) {
        record += target;
        record += '\0';
    }
    ++journal().outstanding;
    const int error = append_record(record, needed);
    if (error != 0 && needed) raise_host_file_error(error, journal().path);
}

void journal_group_done() {
    if (!ensure_journal()) return;
    const int error = append_record(std::string("D") + '\0', true);
    if (error != 0) raise_host_file_error(error, journal().path);
}

void leftover_settled() {
    Journal& j = journal();
    if (j.fd < 0 || j.outstanding == 0) return;
    if (--j.outstanding == 0 && !j.keep) (void)::ftruncate(j.fd, 0);
}

void leftover_kept() {
    Journal& j = journal();
    j.keep = true;
    // Neither the end of the program nor a signal removes it now.
    unregister_cleanup(j.slot);
    j.slot = -1;
}

int write_backup_header(int backup, const BackupHeader& header, bool complete) {
    std::vector<char> bytes(kBackupMagic.size(), '\0');
    if (complete) std::memcpy(bytes.data(), kBackupMagic.data(), kBackupMagic.size());
    put_u64(bytes, header.device);
    put_u64(bytes, header.inode);
    put_u64(bytes, static_cast<std::uint64_t>(header.offset));
    put_u64(bytes, static_cast<std::uint64_t>(header.length));
    put_u64(bytes, static_cast<std::uint64_t>(header.old_size));
    put_u64(bytes, static_cast<std::uint64_t>(header.mtime_sec));
    put_u64(bytes, static_cast<std::uint64_t>(header.mtime_nsec));
    const auto path_length = static_cast<std::uint32_t>(header.path.size());
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((path_length >> (8 * i)) & 0xFF));
    bytes.insert(bytes.end(), header.path.begin(), header.path.end());
    if (bytes.size() > static_cast<std::size_t>(kBackupDataOffset)) return ENAMETOOLONG;
    return write_all_at(backup, bytes.data(), complete ? kBackupMagic.size() : bytes.size(), 0);
}

bool restore_backup(const std::string& path) {
    const int backup = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (backup < 0) return errno == ENOENT;  // done already, or never made
    BackupHeader header;
    bool restored = true;
    if (read_backup_header(backup, header)) {
        const int target =
            ::open(header.path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat st {};
        if (target >= 0 && ::fstat(target, &st) == 0 && S_ISREG(st.st_mode) &&
            st.st_dev == header.device && st.st_ino == header.inode) {
            const struct timespec times[2] = {
                {0, UTIME_OMIT},
                {static_cast<time_t>(header.mtime_sec), static_cast<long>(header.mtime_nsec)}};
            restored = put_old_bytes_back({target, backup, header.offset, header.length,
                                           header.old_size, kBackupDataOffset}) &&
                       ::futimens(target, times) == 0;
        } else if (target < 0 && errno != ENOENT) {
            restored = false;  // there, but not to be written now: a later run tries again
        }
        if (target >= 0) ::close(target);
    }
    ::close(backup);
    if (!restored) return false;
    ::unlink(path.c_str());
    sync_folder_of(path);
    return true;
}

void recover_abandoned_files() {
    static const bool recovered = [] {
        // The journals lie where recovery_folder() put them: in the cache folder, or where the
        // user has none, in the temporary root.
        const fs::path cache = cache_folder();
        if (!cache.empty() && own_folder(cache, false)) {
            recover_in(cache);
        } else {
            recover_in(temporary_root());
        }
        return true;
    }();
    (void)recovered;
}

}  // namespace platform
