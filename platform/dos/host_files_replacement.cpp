// The new version of a host file: found beside the target (links followed inside the root),
// written unnamed or hidden, and put in place by a link and a rename or, for a file that must be
// changed in place, by a copy into it behind a backup.
#include "platform/dos/host_files_replacement.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/dos/dos_host_file.hpp"
#include "platform/dos/host_calls.hpp"
#include "platform/dos/host_file_error.hpp"
#include "platform/dos/host_files_beneath.hpp"
#include "platform/dos/host_files_cleanup.hpp"
#include "platform/dos/host_files_in_place.hpp"
#include "platform/dos/host_files_journal.hpp"
#include "platform/dos/host_files_recovery.hpp"
#include "platform/dos/link_rules.hpp"
#include "platform/dos/shown_names.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinks = 40;

// ".NAME.vgapal-XXXXXXXX" with a fresh random part.
std::string hidden_name(const std::string& name) {
    return "." + name.substr(0, 200) + ".vgapal-" + random_suffix();
}

// The absolute folder of a file, as the journal records it for a later run in another directory.
fs::path folder_of(const fs::path& file) {
    std::error_code ec;
    const fs::path full = fs::absolute(file, ec).lexically_normal();
    return (ec ? file : full).parent_path();
}

// Refuses, as the kernel would, a link that another user may have laid in a sticky folder anyone
// may write: `rule` says which.
[[noreturn]] void refuse_link(const fs::path& given, const char* what, const char* rule) {
    throw HostFileError(ErrorCode::PathFileAccessError,
                        escaped_name(given) + ": " +
                            standard_message(ErrorCode::PathFileAccessError) +
                            " (Permission denied): " + what +
                            " in a sticky folder anyone may write is not followed (" + rule + ")");
}

struct stat folder_status(int dir_fd, const fs::path& given) {
    struct stat folder {};
    if (::fstat(dir_fd, &folder) != 0) raise_host_file_error(errno, given);
    return folder;
}

bool is_permission_error(int error) {
    return error == EACCES || error == EPERM;
}

// A file shorter than the tail to replace raises "Bad record number".
void check_tail_fits(const fs::path& path, std::int64_t size, std::size_t tail) {
    if (size < static_cast<std::int64_t>(tail))
        throw HostFileError(ErrorCode::BadRecordNumber, escaped_name(path) + ": shorter than " +
                                                            std::to_string(tail) + " bytes");
}

// Whether the name exists in the directory: a file that has come since the target was looked at.
bool entry_exists(int dir_fd, const std::string& name) {
    struct stat st {};
    return ::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace

const HostRoot& whole_host() {
    static const HostRoot root("/");
    return root;
}

ReplacementTarget::ReplacementTarget(const HostRoot& root, const fs::path& given)
    : requested(given) {
    // The entry to replace: a link is followed (inside the root) to the file it names.
    fs::path current = given.lexically_normal();
    for (int links = 0;; ++links) {
        if (dir_fd >= 0) ::close(dir_fd);
        dir_fd = root.open_parent(current, name);
        if (dir_fd < 0) raise_host_file_error(errno, given);
        exists = ::fstatat(dir_fd, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
        if (!exists || !S_ISLNK(old.st_mode)) break;
        if (links == kMaxLinks) raise_host_file_error(ELOOP, given);
        if (!may_follow_symlink(folder_status(dir_fd, given), old))
            refuse_link(given, "another user's symbolic link", "fs.protected_symlinks");
        std::string link(4096, '\0');
        const ssize_t n = ::readlinkat(dir_fd, name.c_str(), link.data(), link.size());
        if (n < 0) raise_host_file_error(errno, given);
        link.resize(static_cast<std::size_t>(n));
        current = (link.front() == '/' ? fs::path(link) : current.parent_path() / link)
                      .lexically_normal();
    }
    path = current;
    folder_writable = ::faccessat(dir_fd, ".", W_OK | X_OK, AT_EACCESS) == 0;
    if (!exists) return;
    if (old.st_nlink > 1 && !may_write_through_hard_link(folder_status(dir_fd, given), old))
        refuse_link(given, "another user's file of several names", "fs.protected_hardlinks");
    if (!S_ISREG(old.st_mode))
        throw HostFileError(
            ErrorCode::PathFileAccessError,
            escaped_name(given) + ": not a regular file; only regular files are replaced");
    // A file the user may not write is left alone, although its directory would allow a rename
    // over it.
    if (::faccessat(dir_fd, name.c_str(), W_OK, AT_EACCESS) != 0) {
        const int error = errno;
        throw HostFileError(error_of_errno(error),
                            escaped_name(given) + ": " + standard_message(error_of_errno(error)) +
                                " (" + reason_of_errno(error) +
                                "): a file you may not write is not replaced");
    }
}

ReplacementTarget::~ReplacementTarget() {
    if (dir_fd >= 0) ::close(dir_fd);
}

int ReplacementTarget::open_for_writing() const {
    const int fd = ::openat(dir_fd, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) raise_host_file_error(errno, requested);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw HostFileError(ErrorCode::PathFileAccessError,
                            escaped_name(requested) +
                                ": not a regular file; only regular files are "
                                "replaced");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

PendingHostFile::PendingHostFile(const HostRoot& root, const fs::path& path, bool beside_only)
    : target_(root, path) {
    const auto stage_aside = [&] {
        // The file changes in place; its new bytes wait in the recovery folder meanwhile.
        const RecoveryFolder& folder = recovery_folder(path);
        target_.folder_writable = false;
        staged_aside_ = true;
        fd_ = ::openat(folder.fd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        const int error = fd_ >= 0 ? 0 : make_hidden(folder.fd, folder.path);
        if (error != 0) raise_host_file_error(error, folder.path);
    };
    if (target_.in_place() && !target_.folder_writable) {
        if (!beside_only) stage_aside();
        return;
    }
    fd_ = ::openat(target_.dir_fd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    unnamed_ = fd_ >= 0;
    if (fd_ < 0 && beside_only) return;
    if (fd_ < 0) {
        const int error = errno;
        if (is_permission_error(error) && target_.exists) {
            stage_aside();
            return;
        }
        if (error != EOPNOTSUPP && error != EISDIR && error != EINVAL)
            raise_host_file_error(error, path);
        // No unnamed files here: a hidden name, removed on a failure or a signal.
        const int hidden = make_hidden(target_.dir_fd, folder_of(target_.path));
        if (hidden != 0 && is_permission_error(hidden) && target_.exists) {
            stage_aside();
            return;
        }
        if (hidden != 0) raise_host_file_error(hidden, path);
    }
    if (target_.in_place()) return;  // the file keeps its own mode and owner
    const struct stat& old = target_.old;
    if (target_.exists && (old.st_uid != process_user() || old.st_gid != process_group())) {
        // The old owner where the program may set it, else at least the group.
        if (::fchown(fd_, old.st_uid, old.st_gid) != 0) (void)::fchown(fd_, -1, old.st_gid);
    }
    if (::fchmod(fd_, target_.exists ? old.st_mode & 07777 : new_file_mode()) != 0)
        raise_host_file_error(errno, path);
}

PendingHostFile::~PendingHostFile() {
    if (keeping_ && !placed_) drop_old();
    update_.reset();  // an update in place not finished puts the old bytes back
    if (update_fd_ >= 0) ::close(update_fd_);
    if (fd_ >= 0) ::close(fd_);
    if (!placed_) drop_hidden();
    unregister_cleanup(cleanup_slot_);
    if (hidden_dir_fd_ >= 0) ::close(hidden_dir_fd_);
}

int PendingHostFile::make_hidden(int folder_fd, const fs::path& folder) {
    if (hidden_dir_fd_ < 0) hidden_dir_fd_ = ::fcntl(folder_fd, F_DUPFD_CLOEXEC, 0);
    if (hidden_dir_fd_ < 0) return errno;
    for (int attempt = 0;; ++attempt) {
        hidden_ = hidden_name(target_.name);
        // Known to the signal handler and to a later run before it exists.
        const std::string full = (folder / hidden_).string();
        cleanup_slot_ = register_cleanup(full, false);
        journal_leftover({Leftover::Temporary, full, "", {}, {}});
        fd_ =
            ::openat(hidden_dir_fd_, hidden_.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
        if (fd_ >= 0) return 0;
        const int error = errno;
        unregister_cleanup(cleanup_slot_);
        cleanup_slot_ = -1;
        leftover_settled();
        hidden_.clear();
        if (error != EEXIST || attempt > 100) {
            ::close(hidden_dir_fd_);
            hidden_dir_fd_ = -1;
            return error;
        }
    }
}

void PendingHostFile::drop_hidden() noexcept {
    if (hidden_.empty()) return;
    // A name only reserved was never made.
    if (!reserved_) ::unlinkat(hidden_dir_fd_, hidden_.c_str(), 0);
    reserved_ = false;
    hidden_.clear();
    leftover_settled();
}

std::pair<std::uint64_t, std::uint64_t> PendingHostFile::identity() const {
    struct stat st {};
    if (target_.in_place())
        st = target_.old;
    else if (::fstat(fd_, &st) != 0)
        return {0, 0};
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

void PendingHostFile::write(std::span<const std::uint8_t> bytes) {
    if (const int error = write_all_at(fd_, bytes.data(), bytes.size(), written_); error != 0)
        raise_host_file_error(error, target_.requested);
    written_ += static_cast<std::int64_t>(bytes.size());
}

void PendingHostFile::copy_from(int in, std::int64_t size) {
    const int error = copy_range(in, fd_, size, written_);
    if (error != 0) raise_host_file_error(error, target_.requested);
    written_ += size;
    if (::ftruncate(fd_, written_) != 0) raise_host_file_error(errno, target_.requested);
}

void PendingHostFile::sync() {
    if (::fsync(fd_) != 0) raise_host_file_error(errno, target_.requested);
}

std::optional<LeftoverRecord> PendingHostFile::reserve_hidden(const fs::path& cwd) {
    if (target_.in_place() || !unnamed_ || !target_.exists || !hidden_.empty()) return std::nullopt;
    hidden_dir_fd_ = ::fcntl(target_.dir_fd, F_DUPFD_CLOEXEC, 0);
    if (hidden_dir_fd_ < 0) return std::nullopt;  // link_hidden() tries again and says why
    hidden_ = hidden_name(target_.name);
    const fs::path folder = (cwd / target_.path).lexically_normal().parent_path();
    const std::string full = (folder / hidden_).string();
    cleanup_slot_ = register_cleanup(full, false);
    reserved_ = true;
    return LeftoverRecord{Leftover::Temporary, full, "", {}, {}};
}

int PendingHostFile::link_as_hidden(const std::string& proc) {
    if (::linkat(AT_FDCWD, proc.c_str(), hidden_dir_fd_, hidden_.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
        ::linkat(fd_, "", hidden_dir_fd_, hidden_.c_str(), AT_EMPTY_PATH) == 0)
        return 0;
    const int error = errno;
    unregister_cleanup(cleanup_slot_);
    cleanup_slot_ = -1;
    leftover_settled();
    hidden_.clear();
    return error;
}

void PendingHostFile::link_hidden() {
    const std::string proc = "/proc/self/fd/" + std::to_string(fd_);
    if (reserved_) {
        // Its name chosen and in the journal already.
        reserved_ = false;
        const int error = link_as_hidden(proc);
        if (error == 0) return;
        if (error != EEXIST) raise_host_file_error(error, target_.requested);
    } else {
        hidden_dir_fd_ = ::fcntl(target_.dir_fd, F_DUPFD_CLOEXEC, 0);
        if (hidden_dir_fd_ < 0) raise_host_file_error(errno, target_.requested);
    }
    for (int attempt = 0;; ++attempt) {
        hidden_ = hidden_name(target_.name);
        const std::string full = (folder_of(target_.path) / hidden_).string();
        cleanup_slot_ = register_cleanup(full, false);
        journal_leftover({Leftover::Temporary, full, "", {}, {}});
        const int error = link_as_hidden(proc);
        if (error == 0) return;
        if (error != EEXIST || attempt > 100) raise_host_file_error(error, target_.requested);
    }
}

NewBytes PendingHostFile::staged_bytes() const {
    struct stat staged {};
    if (::fstat(fd_, &staged) != 0) raise_host_file_error(errno, target_.requested);
    return {{}, fd_, staged.st_size};
}

int PendingHostFile::open_to_lock(struct stat& held) const {
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::openat(target_.dir_fd, target_.name.c_str(), O_RDONLY | kFlags);
    if (fd < 0 && errno == EACCES)
        fd = ::openat(target_.dir_fd, target_.name.c_str(), O_WRONLY | kFlags);
    if (fd >= 0 && (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

FileLock PendingHostFile::lock_target() const {
    for (int attempt = 0; attempt < 10; ++attempt) {
        struct stat held {
        }, named{};
        const int fd = open_to_lock(held);
        if (fd < 0) return {};  // gone, or not to be opened: nothing to take turns over
        FileLock lock;
        try {
            lock = FileLock(fd, target_.requested);
        } catch (...) {
            ::close(fd);
            throw;
        }
        ::close(fd);
        // The name may have come to name another file while the lock was waited for.
        if (::fstatat(target_.dir_fd, target_.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            identity_of(named) == identity_of(held))
            return lock;
    }
    return {};
}

bool PendingHostFile::rename_under_lock() {
    int renamed = -1, error = 0;
    {
        const FileLock lock = lock_target();
        renamed =
            rename_replacing(hidden_dir_fd_, hidden_.c_str(), target_.dir_fd, target_.name.c_str());
        error = errno;
    }
    errno = error;
    return renamed == 0;
}

PendingHostFile::Placed PendingHostFile::place_in_place(bool replace) {
    if (!replace) return Placed::Kept;
    if (update_) {
        // One of a group: its backup made already, kept until the group is complete.
        update_->write();
        placed_ = true;
        return Placed::Written;
    }
    const int out = target_.open_for_writing();
    try {
        update_in_place(out, target_.path, 0, staged_bytes());
    } catch (...) {
        ::close(out);
        throw;
    }
    ::close(out);
    placed_ = true;
    drop_hidden();  // the staged copy, in the recovery folder
    return Placed::Written;
}

PendingHostFile::Placed PendingHostFile::place(bool replace) {
    if (target_.in_place()) return place_in_place(replace);
    if (!replace && target_.exists) return Placed::Kept;
    if (unnamed_) {
        const std::string proc = "/proc/self/fd/" + std::to_string(fd_);
        if (!target_.exists || !replace) {
            // A link fails where a file is there: a file that came since is kept, or replaced
            // through a name of its own below.
            if (::linkat(AT_FDCWD, proc.c_str(), target_.dir_fd, target_.name.c_str(),
                         AT_SYMLINK_FOLLOW) == 0 ||
                ::linkat(fd_, "", target_.dir_fd, target_.name.c_str(), AT_EMPTY_PATH) == 0) {
                placed_ = true;
                return Placed::Written;
            }
            if (errno != EEXIST) raise_host_file_error(errno, target_.requested);
            if (!replace) return Placed::Kept;
        }
        link_hidden();  // a name of its own for the moment of the rename
    }
    if (!replace) {
#ifdef RENAME_NOREPLACE
        int renamed = ::renameat2(hidden_dir_fd_, hidden_.c_str(), target_.dir_fd,
                                  target_.name.c_str(), RENAME_NOREPLACE);
#else
        int renamed = -1;  // no renameat2 there
        errno = EINVAL;
#endif
        if (renamed != 0 && errno == EINVAL) {
            // No rename without replace here: a link, which fails where a file is.
            renamed =
                ::linkat(hidden_dir_fd_, hidden_.c_str(), target_.dir_fd, target_.name.c_str(), 0);
            if (renamed == 0) drop_hidden();
        }
        if (renamed != 0 && errno == EEXIST) return Placed::Kept;
        if (renamed != 0) raise_host_file_error(errno, target_.requested);
    } else if (!rename_under_lock()) {
        const int error = errno;
        // A folder that lets the user make files but not replace this one (the sticky bit on a
        // file of another's, or a permission taken away since): the file changes in place.
        if (!is_permission_error(error) || !target_.exists ||
            !entry_exists(target_.dir_fd, target_.name))
            raise_host_file_error(error, target_.requested);
        drop_hidden();
        return place_in_place(true);
    }
    placed_ = true;
    unregister_cleanup(cleanup_slot_);
    cleanup_slot_ = -1;
    if (!hidden_.empty()) {
        hidden_.clear();
        leftover_settled();
    }
    return Placed::Written;
}

void PendingHostFile::add_lock(FileLocks& locks) const {
    if (!target_.exists) return;
    struct stat held {};
    const int fd = open_to_lock(held);
    if (fd < 0) return;
    locks.add(fd, target_.requested);
    ::close(fd);
}

void PendingHostFile::keep_old() {
    keeping_ = true;
    if (target_.in_place()) {
        update_fd_ = target_.open_for_writing();
        update_ =
            std::make_unique<InPlaceUpdate>(update_fd_, target_.path, 0, staged_bytes(), true);
        return;
    }
    struct stat staged {};
    if (::fstat(fd_, &staged) != 0) raise_host_file_error(errno, target_.requested);
    const std::string target = (folder_of(target_.path) / target_.name).string();
    struct stat old {};
    if (!target_.exists ||
        ::fstatat(target_.dir_fd, target_.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0) {
        journal_leftover({Leftover::NewFile, target, "", {}, identity_of(staged)});
        return;
    }
    for (int attempt = 0;; ++attempt) {
        old_link_ = "." + target_.name.substr(0, 200) + ".vgapal-old-" + random_suffix();
        const std::string full = (folder_of(target_.path) / old_link_).string();
        journal_leftover({Leftover::OldFile, full, target, identity_of(old), identity_of(staged)});
        if (::linkat(target_.dir_fd, target_.name.c_str(), target_.dir_fd, old_link_.c_str(), 0) ==
            0)
            return;
        const int error = errno;
        leftover_settled();
        old_link_.clear();
        if (error != EEXIST || attempt > 100) raise_host_file_error(error, target_.requested);
    }
}

bool PendingHostFile::put_old_back() noexcept {
    if (!keeping_) return true;
    keeping_ = false;
    if (update_) {
        const bool undone = update_->undo();
        update_.reset();
        return undone;
    }
    if (!placed_) {
        drop_old();
        return true;
    }
    bool back = true;
    if (!old_link_.empty()) {
        back = ::renameat(target_.dir_fd, old_link_.c_str(), target_.dir_fd,
                          target_.name.c_str()) == 0;
        if (back) old_link_.clear();
    } else {
        back = ::unlinkat(target_.dir_fd, target_.name.c_str(), 0) == 0 || errno == ENOENT;
    }
    if (back) leftover_settled();
    return back;
}

void PendingHostFile::drop_old() noexcept {
    keeping_ = false;
    if (update_) {
        update_->finish();
        update_.reset();
        return;
    }
    if (!old_link_.empty()) ::unlinkat(target_.dir_fd, old_link_.c_str(), 0);
    old_link_.clear();
    leftover_settled();
}

void PendingHostFile::sync_folder() const {
    if (const int error = platform::sync_folder(target_.dir_fd); error != 0)
        raise_host_file_error(
            error, target_.path.parent_path().empty() ? fs::path(".") : target_.path.parent_path());
}

void replace_host_tail(const HostRoot& root, const fs::path& path,
                       std::span<const std::uint8_t> tail, bool durable) {
    const ReplacementTarget target(root, path);
    if (!target.exists) raise_host_file_error(ENOENT, path);
    const auto tail_size = static_cast<std::int64_t>(tail.size());
    check_tail_fits(path, target.old.st_size, tail.size());
    if (target.in_place()) {
        // Only the tail changes: only its old bytes are kept aside, of the file as it is once
        // it is locked.
        const int out = target.open_for_writing();
        try {
            const FileLock lock = lock_for_change(out, path);
            struct stat now {};
            if (::fstat(out, &now) != 0) raise_host_file_error(errno, path);
            check_tail_fits(path, now.st_size, tail.size());
            update_in_place(out, target.path, now.st_size - tail_size, NewBytes{tail});
        } catch (...) {
            ::close(out);
            throw;
        }
        ::close(out);
        return;
    }
    const int in = ::openat(target.dir_fd, target.name.c_str(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) raise_host_file_error(errno, path);
    try {
        PendingHostFile file(root, path);
        // The bytes in front, file to file, then the new tail: of the file as it is once it is
        // locked, the lock held until the new file is in its place.
        const FileLock lock(in, path);
        struct stat now {};
        if (::fstat(in, &now) != 0) raise_host_file_error(errno, path);
        check_tail_fits(path, now.st_size, tail.size());
        file.copy_from(in, now.st_size - tail_size);
        file.write(tail);
        if (durable) file.sync();
        const bool placed = file.place() == PendingHostFile::Placed::Written;
        if (placed && durable) file.sync_folder();
    } catch (...) {
        ::close(in);
        throw;
    }
    ::close(in);
}

}  // namespace platform
