// The new version of a host file: found beside the target (links followed inside the root),
// written unnamed or hidden, and put in place by a link and a rename or, for a file with several
// hard links, by a copy into it.
#include "platform/dos/host_files_replacement.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/dos/dos_host_file.hpp"
#include "platform/dos/host_calls.hpp"
#include "platform/dos/host_files.hpp"
#include "platform/dos/host_files_beneath.hpp"
#include "platform/dos/host_files_cleanup.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinks = 40;

[[noreturn]] void refuse(int error, const fs::path& path) {
    throw HostFileError(error_of_errno(error), path.string() + ": " + reason_of_errno(error));
}

// ".NAME.vgapal-XXXXXXXX" with a fresh random part.
std::string hidden_name(const std::string& name) {
    std::uint32_t random = 0;
    if (::getrandom(&random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
        random = static_cast<std::uint32_t>(::getpid()) * 2654435761u;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", random);
    return "." + name.substr(0, 200) + ".vgapal-" + suffix;
}

// Copies the first `size` bytes of `in` to `out` at `out_at`, by the kernel where it can; holes
// are skipped (they read as zeros where `out` has none). 0, or the errno of the failure.
int copy_range(int in, int out, std::int64_t size, std::int64_t out_offset) {
    for (std::int64_t at = 0; at < size;) {
#ifdef SEEK_DATA
        std::int64_t data = ::lseek(in, at, SEEK_DATA);
        if (data < 0 && errno == ENXIO) break;  // a hole to the end
        if (data < 0) data = at;                // no hole information: copy it all
        if (data >= size) break;
        std::int64_t hole = ::lseek(in, data, SEEK_HOLE);
        if (hole < 0 || hole > size) hole = size;
#else
        const std::int64_t data = at;  // no hole information here: copy it all
        const std::int64_t hole = size;
#endif
        loff_t in_at = data, out_at = out_offset + data;
        while (in_at < hole) {
            const ssize_t n = ::copy_file_range(in, &in_at, out, &out_at,
                                                static_cast<std::size_t>(hole - in_at), 0);
            if (n > 0) continue;
            if (n == 0) return EIO;  // the source ended early
            if (errno == EINTR) continue;
            if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
                return errno;
            // No copy in the kernel between these files: through a buffer.
            char buffer[64 * 1024];
            const auto want = static_cast<std::size_t>(
                std::min<std::int64_t>(hole - in_at, static_cast<std::int64_t>(sizeof buffer)));
            const ssize_t got = ::pread(in, buffer, want, in_at);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return got < 0 ? errno : EIO;
            for (ssize_t done = 0; done < got;) {
                const ssize_t put = ::pwrite(out, buffer + done,
                                             static_cast<std::size_t>(got - done), out_at + done);
                if (put < 0 && errno == EINTR) continue;
                if (put < 0) return errno;
                done += put;
            }
            in_at += got;
            out_at += got;
        }
        at = hole;
    }
    return 0;
}

}  // namespace

const HostRoot& whole_host() {
    static const HostRoot root("/");
    return root;
}

PendingHostFile::PendingHostFile(const HostRoot& root, const fs::path& path) : requested_(path) {
    // The entry to replace: a link is followed (inside the root) to the file it names.
    fs::path current = path.lexically_normal();
    for (int links = 0;; ++links) {
        if (dir_fd_ >= 0) ::close(dir_fd_);
        dir_fd_ = root.open_parent(current, name_);
        if (dir_fd_ < 0) refuse(errno, path);
        exists_ = ::fstatat(dir_fd_, name_.c_str(), &old_, AT_SYMLINK_NOFOLLOW) == 0;
        if (!exists_ || !S_ISLNK(old_.st_mode)) break;
        if (links == kMaxLinks) refuse(ELOOP, path);
        std::string link(4096, '\0');
        const ssize_t n = ::readlinkat(dir_fd_, name_.c_str(), link.data(), link.size());
        if (n < 0) refuse(errno, path);
        link.resize(static_cast<std::size_t>(n));
        current = (link.front() == '/' ? fs::path(link) : current.parent_path() / link)
                      .lexically_normal();
    }
    target_ = current;
    if (exists_) {
        if (!S_ISREG(old_.st_mode))
            throw HostFileError(ErrorCode::PathFileAccessError,
                                path.string() +
                                    ": not a regular file; only regular files are "
                                    "replaced");
        // A file the user may not write is left alone, although its directory would allow a
        // rename over it.
        if (::faccessat(dir_fd_, name_.c_str(), W_OK, AT_EACCESS) != 0) {
            const int error = errno;
            throw HostFileError(error_of_errno(error),
                                path.string() + ": " + standard_message(error_of_errno(error)) +
                                    " (" + reason_of_errno(error) +
                                    "): a file you may not write is not replaced");
        }
    }
    fd_ = ::openat(dir_fd_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    unnamed_ = fd_ >= 0;
    if (fd_ < 0) {
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) refuse(errno, path);
        // No unnamed files here: a hidden name, removed on a failure or a signal.
        for (int attempt = 0; fd_ < 0; ++attempt) {
            hidden_ = hidden_name(name_);
            fd_ = ::openat(dir_fd_, hidden_.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
            if (fd_ < 0 && (errno != EEXIST || attempt > 100)) {
                hidden_.clear();
                refuse(errno, path);
            }
        }
        cleanup_slot_ = register_cleanup((target_.parent_path() / hidden_).string(), false);
    }
    if (exists_ && (old_.st_uid != ::geteuid() || old_.st_gid != ::getegid())) {
        // The old owner where the program may set it, else at least the group.
        if (::fchown(fd_, old_.st_uid, old_.st_gid) != 0) (void)::fchown(fd_, -1, old_.st_gid);
    }
    if (::fchmod(fd_, exists_ ? old_.st_mode & 07777 : new_file_mode()) != 0) refuse(errno, path);
}

PendingHostFile::~PendingHostFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!hidden_.empty() && !placed_) ::unlinkat(dir_fd_, hidden_.c_str(), 0);
    unregister_cleanup(cleanup_slot_);
    if (dir_fd_ >= 0) ::close(dir_fd_);
}

std::uint64_t PendingHostFile::device() const {
    struct stat st {};
    return ::fstat(fd_, &st) == 0 ? st.st_dev : 0;
}

void PendingHostFile::write(std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                                   written_ + static_cast<std::int64_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            refuse(errno, requested_);
        }
        done += static_cast<std::size_t>(n);
    }
    written_ += static_cast<std::int64_t>(bytes.size());
}

void PendingHostFile::copy_from(int in, std::int64_t size) {
    const int error = copy_range(in, fd_, size, written_);
    if (error != 0) refuse(error, requested_);
    written_ += size;
    if (::ftruncate(fd_, written_) != 0) refuse(errno, requested_);
}

void PendingHostFile::sync() {
    if (::fsync(fd_) != 0) refuse(errno, requested_);
}

void PendingHostFile::link_hidden() {
    const std::string proc = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0;; ++attempt) {
        hidden_ = hidden_name(name_);
        cleanup_slot_ = register_cleanup((target_.parent_path() / hidden_).string(), false);
        if (::linkat(AT_FDCWD, proc.c_str(), dir_fd_, hidden_.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            ::linkat(fd_, "", dir_fd_, hidden_.c_str(), AT_EMPTY_PATH) == 0)
            return;
        const int error = errno;
        unregister_cleanup(cleanup_slot_);
        cleanup_slot_ = -1;
        hidden_.clear();
        if (error != EEXIST || attempt > 100) refuse(error, requested_);
    }
}

void PendingHostFile::place(bool durable) {
    if (exists_ && old_.st_nlink > 1) {
        // Several names for one file: the file itself takes the new bytes, so every name sees
        // them; only now, with the new bytes complete.
        struct stat now {};
        if (::fstat(fd_, &now) != 0) refuse(errno, requested_);
        const int out = ::openat(dir_fd_, name_.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        if (out < 0) refuse(errno, requested_);
        int error = ::ftruncate(out, 0) == 0 ? copy_range(fd_, out, now.st_size, 0) : errno;
        if (error == 0 && ::ftruncate(out, now.st_size) != 0) error = errno;
        if (error == 0 && durable && ::fsync(out) != 0) error = errno;
        ::close(out);
        if (error != 0) refuse(error, requested_);
        return;
    }
    if (unnamed_) {
        const std::string proc = "/proc/self/fd/" + std::to_string(fd_);
        if (!exists_ &&
            (::linkat(AT_FDCWD, proc.c_str(), dir_fd_, name_.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
             ::linkat(fd_, "", dir_fd_, name_.c_str(), AT_EMPTY_PATH) == 0)) {
            placed_ = true;
            return;
        }
        if (!exists_ && errno != EEXIST) refuse(errno, requested_);
        link_hidden();  // a name of its own for the moment of the rename
    }
    if (rename_replacing(dir_fd_, hidden_.c_str(), dir_fd_, name_.c_str()) != 0)
        refuse(errno, requested_);
    placed_ = true;
    unregister_cleanup(cleanup_slot_);
    cleanup_slot_ = -1;
}

}  // namespace platform
