// What a killed run of the program leaves is put right by a later one. Each process keeps a
// journal of the files it makes beside the user's files (hidden temporaries, and backups of
// files it changes in place), each recorded before the file exists, the journal locked for the
// process's life. A run that finds a journal no process holds puts back the bytes of each
// complete backup into its file, removes the temporaries and backups, then the journal.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {

// The user's folder for the journals and for backups that cannot lie beside their file:
// $XDG_CACHE_HOME/vgapal, else ~/.cache/vgapal (made with mode 0700 on first use), else the
// temporary root of private_folder.hpp. Empty when none of them can be used.
std::filesystem::path recovery_folder();

enum class Leftover {
    Temporary,    // a hidden new file: removed
    Backup,       // the old bytes of a file changed in place: put back
    GroupBackup,  // the same, for one of several files changed together
    OldFile,      // a link to the old file of one of several replaced together (`path`), and
                  // the file's path (`target`)
    NewFile,      // a file made by a group of files replaced together (`path`)
};
// Records `path` in this process's journal before the file is made. The record of what a later
// run puts back is synced, and one that cannot be written raises HostFileError (a file is
// changed only when a later run could put it back); a temporary's is written as far as it can
// be. The records of a group count as done once journal_group_done() is written; without it a
// later run puts back the old files of the group's records since the last group done.
void journal_leftover(Leftover kind, const std::string& path, const std::string& target = "");
// Every file of a group is in place (synced; raises HostFileError).
void journal_group_done();
// The file of a record is gone or in place: the journal is emptied once none is left.
void leftover_settled();
// A backup whose bytes could not be put back: the journal stays for a later run.
void leftover_kept();

// Backups: a header that names the file and the bytes kept, then the bytes, at this offset.
inline constexpr std::int64_t kBackupDataOffset = 8192;
struct BackupHeader {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t offset = 0;    // where in the file the kept bytes go back
    std::int64_t length = 0;    // how many bytes are kept
    std::int64_t old_size = 0;  // the file's length before the change
    std::int64_t mtime_sec = 0;
    std::int64_t mtime_nsec = 0;
    std::string path;  // the file's host path
};
// Writes the header of `backup`, complete or not: a later run puts back only the bytes of a
// complete one (marked last, once its bytes are synced). 0 or the errno of the failure.
int write_backup_header(int backup, const BackupHeader& header, bool complete);
// Puts the bytes of the backup at `path` back into its file and removes the backup; a backup
// that is not complete, or whose file is gone or is another file now, is only removed. False
// when the file could not be put right (the backup stays).
bool restore_backup(const std::string& path);

// Eight hex digits, fresh for each name the program makes beside a user's file.
std::string random_suffix();

// Puts right what runs that died left, in the recovery folder (once per process). The program
// calls it as it starts.
void recover_abandoned_files();

}  // namespace platform
