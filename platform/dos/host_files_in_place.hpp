// A host file changed in place where it cannot be replaced by a new one (it has several hard
// links, or its folder may not be written): the bytes that change are first kept in a synced
// backup beside it (or in the recovery folder), recorded in the journal, then the new bytes are
// written and synced, then the backup goes. A failure or a signal meanwhile puts the old bytes
// back; after a kill the next run does (see host_files_recovery.hpp).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

namespace platform {

// One change in place: made in steps, so that several files can change together (all or none).
class InPlaceUpdate {
  public:
    // Keeps the bytes from `offset` on of the open file `target` (its host path `path`) in a
    // synced backup, beside it in `folder_fd` or, with -1, in the recovery folder. `in_group`:
    // one of several files changed together, which a later run puts back only when the group
    // was not complete. Raises HostFileError with the file untouched.
    InPlaceUpdate(int target, const std::filesystem::path& path, int folder_fd, std::int64_t offset,
                  bool in_group = false);
    ~InPlaceUpdate();  // unfinished: the old bytes go back
    InPlaceUpdate(const InPlaceUpdate&) = delete;
    InPlaceUpdate& operator=(const InPlaceUpdate&) = delete;

    // `write_new` writes the new bytes and returns 0 or the errno of its failure; the file is
    // then cut to `new_size` and synced. Raises HostFileError with the old bytes back.
    void write(std::int64_t new_size, const std::function<int()>& write_new);
    // The new bytes stay; the backup goes.
    void finish();
    // The old bytes back; false when they could not be written (the backup then stays for a
    // later run).
    bool undo() noexcept;

  private:
    struct Backup;
    int target_;
    std::filesystem::path path_;
    std::unique_ptr<Backup> backup_;
    int slot_ = -1;
    bool done_ = false;
};

// Changes the open file `target` (its host path `path`) from `offset` on: `write_new` writes the
// new bytes there and returns 0 or the errno of its failure; the file is then cut to `new_size`
// and synced. `folder_fd`: the file's directory when a backup may be made there, else -1. Raises
// HostFileError with the file as it was.
void update_in_place(int target, const std::filesystem::path& path, int folder_fd,
                     std::int64_t offset, std::int64_t new_size,
                     const std::function<int()>& write_new);

}  // namespace platform
