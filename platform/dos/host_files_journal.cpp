// The journal and the recovery folder it lies in. A journal is made as vgapal-journal-XXXXXXXX in
// the folder and locked at once (a sweep that took it first has removed it: another name is
// tried), so a journal whose lock is free has lost its owner. It starts with its kind and holds
// records of a mark and NUL-ended fields.
#include "platform/dos/host_files_journal.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "platform/dos/host_file_error.hpp"
#include "platform/dos/host_files_cleanup.hpp"
#include "platform/dos/private_folder.hpp"
#include "platform/dos/shown_names.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kJournalKind{"vgapal-journal-2\0", 17};

// This process's journal and its folder: made on first need, removed at exit unless a record's
// file stays. A child made by fork() (the tests make them) makes its own.
struct Journal {
    pid_t owner = 0;
    RecoveryFolder folder;
    fs::path wanted;  // the cache folder the environment named when it was chosen
    int folder_slot = -1;
    int fd = -1;
    fs::path path;
    int slot = -1;
    long outstanding = 0;
    bool keep = false;
    std::optional<fs::path> unusable;  // the cache folder wanted when none could be had
};

Journal& journal() {
    static Journal j;
    if (j.owner != this_process()) {
        // Inherited from the parent: its files and locks are the parent's.
        if (j.fd >= 0) ::close(j.fd);
        if (j.folder.fd >= 0) ::close(j.folder.fd);
        unregister_cleanup(j.slot);
        unregister_cleanup(j.folder_slot);
        j = Journal{};
        j.owner = this_process();
    }
    return j;
}

void close_journal() {
    Journal& j = journal();
    if (j.fd >= 0) {
        if (!j.keep) ::unlink(j.path.c_str());
        ::close(j.fd);
    }
    unregister_cleanup(j.slot);
    if (j.folder.fd >= 0) {
        if (j.folder.own) ::rmdir(j.folder.path.c_str());  // kept when something stays in it
        ::close(j.folder.fd);
    }
    unregister_cleanup(j.folder_slot);
    const pid_t owner = j.owner;
    j = Journal{};
    j.owner = owner;
}

void close_journal_at_exit() {
    close_journal();
}

// The cache folder, made where it is missing, as a trusted folder; -1 when it cannot be one.
int open_cache_folder(const fs::path& cache) {
    std::error_code ec;
    fs::create_directories(cache.parent_path(), ec);
    ::mkdir(cache.c_str(), 0700);
    return open_trusted_folder(AT_FDCWD, cache.c_str());
}

bool open_folder(Journal& j) {
    const fs::path cache = cache_folder_path();
    j.wanted = cache;
    if (!cache.empty()) {
        const int fd = open_cache_folder(cache);
        if (fd >= 0) {
            j.folder = {fd, cache};
            return true;
        }
    }
    try {
        const HeldFolder held = make_held_folder(kRecoveryFolderPrefix);
        j.folder = {held.fd, held.path, true};
        j.folder_slot = register_empty_folder(held.path.string());
        return true;
    } catch (const RunTimeError&) {
        return false;
    }
}

// Makes the journal in its folder; false when it cannot be made there.
bool make_journal(Journal& j) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = kJournalPrefix + random_suffix();
        const fs::path path = j.folder.path / name;
        // Known to the signal handler before it exists.
        j.slot = register_journal(path.string());
        const int fd = ::openat(j.folder.fd, name.c_str(),
                                O_CREAT | O_EXCL | O_RDWR | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) {
            const int error = errno;
            unregister_cleanup(j.slot);
            j.slot = -1;
            if (error == EEXIST) continue;
            return false;
        }
        // Where the file system has no locks a journal is never taken for abandoned: a sweep
        // cannot lock it either.
        (void)::flock(fd, LOCK_EX);
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) == 0 && held.st_nlink > 0 &&
            ::fstatat(j.folder.fd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            identity_of(named) == identity_of(held) &&
            ::write(fd, kJournalKind.data(), kJournalKind.size()) ==
                static_cast<ssize_t>(kJournalKind.size())) {
            j.fd = fd;
            j.path = path;
            return true;
        }
        ::close(fd);
        unregister_cleanup(j.slot);
        j.slot = -1;
    }
    return false;
}

bool ensure_journal() {
    Journal& j = journal();
    if (j.fd >= 0) {
        // Where the environment names another cache folder now (a test's), the journal moves
        // there once nothing of the last folder is outstanding.
        if (j.outstanding > 0 || j.keep || cache_folder_path() == j.wanted) return true;
        close_journal();
    }
    if (j.unusable && *j.unusable == cache_folder_path()) return false;
    if ((j.folder.fd >= 0 || open_folder(j)) && make_journal(j)) {
        static const bool registered = [] {
            std::atexit(close_journal_at_exit);
            return true;
        }();
        (void)registered;
        return true;
    }
    close_journal();
    j.unusable = cache_folder_path();
    return false;
}

[[noreturn]] void no_folder(const fs::path& file) {
    throw HostFileError(ErrorCode::PathFileAccessError,
                        escaped_name(file) +
                            ": no folder for the journal and backup that would put the file "
                            "right after a failure (set XDG_CACHE_HOME or TMPDIR)");
}

char mark_of(Leftover kind) {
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
        case Leftover::GroupDone:
            return 'D';
    }
    return 'T';
}

std::string identity_text(const FileIdentity& id) {
    return std::to_string(id.device) + ":" + std::to_string(id.inode);
}

bool read_identity(const std::string& text, FileIdentity& id) {
    char* end = nullptr;
    id.device = std::strtoull(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != ':') return false;
    const char* inode = end + 1;
    id.inode = std::strtoull(inode, &end, 10);
    return end != inode && *end == '\0';
}

void add_field(std::string& out, const std::string& field) {
    out += field;
    out += '\0';
}

// The fields after a record's mark.
std::string encoded(const LeftoverRecord& r) {
    std::string out(1, mark_of(r.kind));
    switch (r.kind) {
        case Leftover::OldFile:
            add_field(out, r.path);
            add_field(out, r.target);
            add_field(out, identity_text(r.old_file));
            add_field(out, identity_text(r.new_file));
            break;
        case Leftover::NewFile:
            add_field(out, r.path);
            add_field(out, identity_text(r.new_file));
            break;
        default:
            add_field(out, r.path);
    }
    return out;
}

// Appends `bytes`; synced unless `synced` is false. 0 or the errno of the failure.
int append(const std::string& bytes, bool synced) {
    Journal& j = journal();
    int error = 0;
    for (std::size_t done = 0; done < bytes.size() && error == 0;) {
        const ssize_t n = ::write(j.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno != EINTR) error = errno;
        if (n > 0) done += static_cast<std::size_t>(n);
    }
    if (error == 0 && synced && ::fdatasync(j.fd) != 0) error = errno;
    return error;
}

}  // namespace

fs::path cache_folder_path() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/') return fs::path(cache) / "vgapal";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return fs::path(home) / ".cache" / "vgapal";
    return {};
}

const RecoveryFolder& recovery_folder(const fs::path& file) {
    if (!ensure_journal()) no_folder(file);
    return journal().folder;
}

void journal_leftovers(std::span<const LeftoverRecord> records) {
    bool needed = false;
    std::string bytes;
    for (const LeftoverRecord& record : records) {
        needed = needed || record.kind != Leftover::Temporary;
        bytes += encoded(record);
    }
    if (!ensure_journal()) {
        if (!needed) return;
        no_folder(records.empty() ? fs::path() : fs::path(records.front().path));
    }
    Journal& j = journal();
    for (const LeftoverRecord& record : records)
        j.outstanding += record.kind != Leftover::GroupDone;
    const int error = append(bytes, needed);
    if (error != 0 && needed) raise_host_file_error(error, j.path);
}

void journal_leftover(const LeftoverRecord& record) {
    journal_leftovers(std::span(&record, 1));
}

void journal_group_done() {
    if (!ensure_journal()) return;
    const int error = append(encoded({Leftover::GroupDone, "", "", {}, {}}), true);
    if (error != 0) raise_host_file_error(error, journal().path);
}

void leftover_settled() {
    Journal& j = journal();
    if (j.fd < 0 || j.outstanding == 0) return;
    if (--j.outstanding == 0 && !j.keep)
        (void)::ftruncate(j.fd, static_cast<off_t>(kJournalKind.size()));
}

void leftover_kept() {
    Journal& j = journal();
    j.keep = true;
    // Neither the end of the program nor a signal removes it now.
    unregister_cleanup(j.slot);
    j.slot = -1;
}

std::optional<std::vector<LeftoverRecord>> read_journal_records(std::string_view bytes) {
    if (!bytes.starts_with(kJournalKind)) return std::nullopt;
    std::vector<LeftoverRecord> records;
    std::vector<std::string> fields;
    for (std::size_t at = kJournalKind.size(); at < bytes.size();) {
        const char mark = bytes[at];
        const std::size_t wanted = mark == 'O' ? 4 : mark == 'N' ? 2 : 1;
        fields.clear();
        std::size_t next = at + 1;
        while (fields.size() < wanted) {
            const std::size_t end = bytes.find('\0', next);
            if (end == std::string_view::npos) return records;  // cut short: never made
            fields.emplace_back(bytes.substr(next, end - next));
            next = end + 1;
        }
        at = next;
        LeftoverRecord r;
        switch (mark) {
            case 'T':
                r.kind = Leftover::Temporary;
                break;
            case 'B':
                r.kind = Leftover::Backup;
                break;
            case 'b':
                r.kind = Leftover::GroupBackup;
                break;
            case 'O':
                r.kind = Leftover::OldFile;
                if (!read_identity(fields[2], r.old_file) || !read_identity(fields[3], r.new_file))
                    continue;
                r.target = fields[1];
                break;
            case 'N':
                r.kind = Leftover::NewFile;
                if (!read_identity(fields[1], r.new_file)) continue;
                break;
            case 'D':
                r.kind = Leftover::GroupDone;
                break;
            default:
                continue;  // of no kind this program knows: nothing is done by it
        }
        r.path = fields[0];
        records.push_back(std::move(r));
    }
    return records;
}

std::string random_suffix() {
    std::uint32_t random = 0;
    if (::getrandom(&random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
        random = static_cast<std::uint32_t>(::getpid()) * 2654435761u;
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%08x", random);
    return text.data();
}

}  // namespace platform
