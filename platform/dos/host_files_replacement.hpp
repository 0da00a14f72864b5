// A new version of a host file, written beside it and put in place only when complete: an
// unnamed file (O_TMPFILE) in the target's directory where the file system allows, so that a
// killed process leaves nothing behind, else a hidden temporary name, recorded in the journal
// before it exists (a later run removes it after a kill) and removed on a failure or a signal.
// The new file keeps the old one's mode and, where the program may set it, its owner. A file that
// must be changed in place (several hard links, or a folder the user may not write) is staged in
// the recovery folder when its own folder cannot take it, and written into the file behind a
// backup (see host_files_in_place.hpp). A target that is not a regular file, or that the user may
// not write, is refused.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "platform/dos/host_file_locks.hpp"
#include "platform/dos/host_files_backup.hpp"
#include "platform/dos/host_files_in_place.hpp"
#include "platform/dos/host_files_journal.hpp"

namespace platform {

class HostRoot;

// The file a replacement writes: a link followed (inside the root) to the file it names, checked,
// and whether it must be changed in place.
struct ReplacementTarget {
    // Raises HostFileError for a target that is not a regular file or that may not be written.
    ReplacementTarget(const HostRoot& root, const std::filesystem::path& path);
    ~ReplacementTarget();
    ReplacementTarget(const ReplacementTarget&) = delete;
    ReplacementTarget& operator=(const ReplacementTarget&) = delete;

    std::filesystem::path requested;
    std::filesystem::path path;  // the link followed
    int dir_fd = -1;             // its directory (O_PATH)
    std::string name;            // in that directory
    bool exists = false;
    struct stat old {};
    bool folder_writable = true;
    // Several names for one file, or a folder that takes no new file: the file itself changes.
    bool in_place() const { return exists && (old.st_nlink > 1 || !folder_writable); }
    // The target opened for writing; raises HostFileError.
    int open_for_writing() const;
};

class PendingHostFile {
  public:
    // The new file for `path`, links followed inside `root`. Raises HostFileError. `beside_only`:
    // made only as an unnamed file in the target's own folder, which needs neither the journal
    // nor the recovery folder (so any thread may make it); where it cannot be one, nothing is
    // made and made() is false.
    PendingHostFile(const HostRoot& root, const std::filesystem::path& path,
                    bool beside_only = false);
    ~PendingHostFile();  // a file not placed is dropped
    PendingHostFile(const PendingHostFile&) = delete;
    PendingHostFile& operator=(const PendingHostFile&) = delete;

    // The new file, open for reading and writing.
    int fd() const { return fd_; }
    bool made() const { return fd_ >= 0; }
    // The file it replaces (a link followed), as a path.
    const std::filesystem::path& target() const { return target_.path; }
    // The device and inode the target has once this file is placed: the new file's, or for a
    // change in place the old file's own.
    std::pair<std::uint64_t, std::uint64_t> identity() const;

    void write(std::span<const std::uint8_t> bytes);
    // Appends the first `size` bytes of the file `in`, copied by the kernel; holes stay holes.
    void copy_from(int in, std::int64_t size);
    // Makes the new bytes durable.
    void sync();

    enum class Placed { Written, Kept };
    // Puts the new file in place of the target (an update in place is synced too). `replace`
    // false: a file there already (or one that has come since) is kept, not replaced, and the
    // new file dropped; this holds between processes too.
    Placed place(bool replace = true);
    // Whether the target is changed in place.
    bool changes_in_place() const { return target_.in_place(); }
    // For files placed one after another, before place(replace): the name of its own that the
    // new file is to have for the moment of the rename over the target, chosen now, with the
    // record of it for the journal, which the caller writes (one write for many files) before
    // place(); nothing for a file placed without such a name. `cwd`: the current directory, which
    // the record's absolute path starts from.
    std::optional<LeftoverRecord> reserve_hidden(const std::filesystem::path& cwd);
    // For files replaced together, before keep_old(): the lock the group takes for this file.
    void add_lock(FileLocks& locks) const;
    // For files replaced together: before place(), the old file is kept (a link to it beside it,
    // or for a change in place a backup of its bytes), recorded in the journal; put_old_back()
    // undoes place() (false when it could not), drop_old() lets the old file go.
    void keep_old();
    bool put_old_back() noexcept;
    void drop_old() noexcept;

    // Makes the entries of the target's folder durable; a folder that the file system cannot sync
    // (or that may not be read) is left to its write-back. Raises HostFileError.
    void sync_folder() const;

  private:
    // A hidden temporary in the folder; 0 or the errno of the failure.
    int make_hidden(int folder_fd, const std::filesystem::path& folder);
    void link_hidden();
    // Links the new file under the hidden name chosen: 0, or the errno of the failure, the name
    // given up then.
    int link_as_hidden(const std::string& proc);
    void drop_hidden() noexcept;
    // The new file's bytes, as a change in place writes them.
    NewBytes staged_bytes() const;
    // The file at the target's name opened to be locked (`held`: what it is), or -1 where there
    // is no regular file to be opened there.
    int open_to_lock(struct stat& held) const;
    // The lock of the file at the target's name (none where there is none); raises
    // HostFileError as FileLock does.
    FileLock lock_target() const;
    // Renames the new file over the target under its lock; false with errno set.
    bool rename_under_lock();
    Placed place_in_place(bool replace);

    ReplacementTarget target_;
    int fd_ = -1;
    std::int64_t written_ = 0;
    bool unnamed_ = false;
    bool staged_aside_ = false;  // in the recovery folder, for an update in place
    int hidden_dir_fd_ = -1;     // where the hidden temporary lies
    std::string hidden_;         // the temporary's name there, when it has one
    int cleanup_slot_ = -1;
    bool reserved_ = false;  // hidden_ chosen by reserve_hidden(), not made yet
    bool placed_ = false;
    // Kept by keep_old(): the old file's link, or the change in place with its open target.
    bool keeping_ = false;
    std::string old_link_;
    std::unique_ptr<InPlaceUpdate> update_;
    int update_fd_ = -1;
};

// Replaces the last tail.size() bytes of the file at `path` (links followed inside `root`), the
// bytes in front kept: a new file with the bytes in front copied, put in place whole, or where
// the file must be changed in place, only those bytes written behind a backup. A file shorter
// than the tail raises "Bad record number"; every failure leaves the file as it was.
void replace_host_tail(const HostRoot& root, const std::filesystem::path& path,
                       std::span<const std::uint8_t> tail, bool durable);

// The whole host file system, unconfined.
const HostRoot& whole_host();

}  // namespace platform
