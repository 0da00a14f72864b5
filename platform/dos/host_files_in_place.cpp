// Changing a host file in place behind a synced backup of the bytes that change.
#include "platform/dos/host_files_in_place.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>

#include "platform/dos/dos_host_file.hpp"
#include "platform/dos/host_calls.hpp"
#include "platform/dos/host_file_error.hpp"
#include "platform/dos/host_files_cleanup.hpp"
#include "platform/dos/host_files_recovery.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

// The backup file: made beside the target when it may be, else in the recovery folder; each
// name recorded in the journal before it exists.
struct BackupFile {
    int fd = -1;
    int folder_fd = -1;  // the folder it lies in
    std::string name;    // in that folder
    fs::path path;
    int slot = -1;  // a signal removes it until the file changes (then the restore does)
    ~BackupFile() {
        if (fd >= 0) ::close(fd);
        if (folder_fd >= 0) ::close(folder_fd);
        unregister_cleanup(slot);
    }
    void remove() {
        ::unlinkat(folder_fd, name.c_str(), 0);
        (void)sync_folder(folder_fd);  // a backup left after a crash would undo the change
        unregister_cleanup(slot);
        slot = -1;
        leftover_settled();
    }
    // The only copy of the old bytes now: no signal may remove it.
    void keep() {
        unregister_cleanup(slot);
        slot = -1;
        leftover_kept();
    }
};

// Makes the backup beside `path` in `folder_fd` (or, with -1, in the recovery folder).
void make_backup(BackupFile& backup, const fs::path& path, int folder_fd, Leftover kind) {
    const fs::path recovery = recovery_folder();
    for (int attempt = 0;; ++attempt) {
        const bool beside = folder_fd >= 0;
        std::error_code ec;
        const fs::path folder =
            beside ? fs::absolute(path, ec).lexically_normal().parent_path() : recovery;
        if (folder.empty()) raise_host_file_error(EACCES, path);
        backup.name = beside ? "." + path.filename().string().substr(0, 200) + ".vgapal-backup-" +
                                   random_suffix()
                             : "vgapal-backup-" + random_suffix();
        backup.path = folder / backup.name;
        if (backup.folder_fd < 0) {
            backup.folder_fd = beside ? ::fcntl(folder_fd, F_DUPFD_CLOEXEC, 0)
                                      : ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (backup.folder_fd < 0) raise_host_file_error(errno, folder);
        }
        journal_leftover(kind, backup.path.string());
        backup.slot = register_cleanup(backup.path.string(), false);
        backup.fd = ::openat(backup.folder_fd, backup.name.c_str(),
                             O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
        if (backup.fd >= 0) return;
        const int error = errno;
        unregister_cleanup(backup.slot);
        backup.slot = -1;
        leftover_settled();
        if (beside && (error == EACCES || error == EPERM || error == EROFS)) {
            // The folder may not be written after all: the recovery folder takes the backup.
            ::close(backup.folder_fd);
            backup.folder_fd = -1;
            folder_fd = -1;
            continue;
        }
        if (error != EEXIST || attempt > 100) raise_host_file_error(error, backup.path);
    }
}

}  // namespace

struct InPlaceUpdate::Backup {
    BackupFile file;
    RestoreOnSignal restore;  // how the old bytes go back, on a signal or by undo()
    struct timespec mtime {};
};

InPlaceUpdate::InPlaceUpdate(int target, const fs::path& path, int folder_fd, std::int64_t offset,
                             bool in_group)
    : target_(target), path_(path), backup_(std::make_unique<Backup>()) {
    struct stat old {};
    if (::fstat(target, &old) != 0) raise_host_file_error(errno, path);
    BackupHeader header;
    header.device = old.st_dev;
    header.inode = old.st_ino;
    header.offset = std::min<std::int64_t>(offset, old.st_size);
    header.length = old.st_size - header.offset;
    header.old_size = old.st_size;
    header.mtime_sec = old.st_mtim.tv_sec;
    header.mtime_nsec = old.st_mtim.tv_nsec;
    backup_->mtime = old.st_mtim;
    std::error_code ec;
    header.path = fs::absolute(path, ec).lexically_normal().string();
    if (ec) header.path = path.lexically_normal().string();

    // The old bytes, synced and marked complete, before the file is touched.
    BackupFile& backup = backup_->file;
    make_backup(backup, path, folder_fd, in_group ? Leftover::GroupBackup : Leftover::Backup);
    int error = write_backup_header(backup.fd, header, false);
    if (error == 0)
        error =
            copy_bytes_plainly(target, header.offset, backup.fd, kBackupDataOffset, header.length);
    if (error == 0 && ::fsync(backup.fd) != 0) error = errno;
    if (error == 0) error = write_backup_header(backup.fd, header, true);
    if (error == 0 && ::fsync(backup.fd) != 0) error = errno;
    if (error == 0) error = sync_folder(backup.folder_fd);
    if (error != 0) {
        backup.remove();
        done_ = true;
        raise_host_file_error(error, backup.path);
    }
    backup_->restore = {target,        backup.fd,       header.offset,
                        header.length, header.old_size, kBackupDataOffset};
    slot_ = register_restore(backup_->restore, backup.path.string());
}

InPlaceUpdate::~InPlaceUpdate() {
    if (!done_) undo();
}

void InPlaceUpdate::write(std::int64_t new_size, const std::function<int()>& write_new) {
    int error = write_new();
    if (error == 0 && ::ftruncate(target_, new_size) != 0) error = errno;
    if (error == 0 && ::fsync(target_) != 0) error = errno;
    if (error == 0) return;
    undo();
    raise_host_file_error(error, path_);
}

void InPlaceUpdate::finish() {
    if (done_) return;
    restore_done(slot_);  // a signal from now on only removes the backup
    backup_->file.remove();
    unregister_cleanup(slot_);
    slot_ = -1;
    done_ = true;
}

bool InPlaceUpdate::undo() noexcept {
    if (done_) return true;
    done_ = true;
    const bool restored = put_old_bytes_back(backup_->restore);
    unregister_cleanup(slot_);
    slot_ = -1;
    if (!restored) {
        backup_->file.keep();  // a later run puts the old bytes back
        return false;
    }
    const struct timespec times[2] = {{0, UTIME_OMIT}, backup_->mtime};
    (void)::futimens(target_, times);
    backup_->file.remove();
    return true;
}

void update_in_place(int target, const fs::path& path, int folder_fd, std::int64_t offset,
                     std::int64_t new_size, const std::function<int()>& write_new) {
    InPlaceUpdate update(target, path, folder_fd, offset);
    update.write(new_size, write_new);
    update.finish();
}

}  // namespace platform
