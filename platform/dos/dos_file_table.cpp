// The drive's file table: opening files by DOS path under file numbers 1..255, reading and
// writing them, replacing files atomically, the printer device, and injected write faults.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>

#include "platform/dos/dos_drive.hpp"
#include "platform/dos/dos_host_file.hpp"
#include "platform/dos/dos_open_file.hpp"
#include "platform/dos/host_files.hpp"
#include "platform/dos/host_files_replacement.hpp"
#include "platform/dos/memory_area.hpp"
#include "platform/dos/shown_names.hpp"
#include "platform/pc/run_time_error.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Both tables have kMaxFiles + 1 slots, so a number is used as the index directly and slot 0 stays
// unused. This check has to come before files_ or windows_ is indexed.
void check_number(FileNumber number) {
    if (number < 1 || number > Drive::kMaxFiles) raise(ErrorCode::BadFileMode, "file number");
}

// Clears O_NONBLOCK (set so that opening a FIFO cannot hang) and refuses anything but a
// regular file.
void require_regular_file(int fd, const fs::path& path) {
    struct stat st {};
    // The check is made on the open descriptor, not the path, so it speaks of exactly the file
    // that was opened. On refusal the descriptor is closed here, and callers have nothing to clean
    // up.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        raise(ErrorCode::PathFileAccessError, escaped_name(path) + ": not a file");
    }
    // The other status flags are kept and only O_NONBLOCK is cleared. If the flags cannot be read,
    // the descriptor is left as it is.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

}  // namespace

// Returns a descriptor the caller owns, or raises. `writable` reports what was really obtained,
// which can be less than `write` asked for.
int Drive::open_existing(AreaKind area, const fs::path& path, bool write, bool& writable) {
    const HostRoot& root = root_of(area);
    // O_NONBLOCK lets the open of a FIFO return at once, so that require_regular_file gets to
    // refuse it. O_NOCTTY keeps a terminal from becoming the controlling one.
    int fd = root.open(path, (write ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY);
    writable = write;
    // Only a refusal of write access leads to the second try. Other errors, such as a missing
    // file, go straight to raise_errno.
    if (fd < 0 && write && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        // A read-only file can still be read; a write to it fails then.
        fd = root.open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
        writable = false;
    }
    // errno belongs to the last open tried, so no other call may come between that open and this
    // line.
    if (fd < 0) raise_errno(errno, path);
    require_regular_file(fd, path);
    return fd;
}

// Looking a file up also takes back its window. Operations that reach the file through here or
// file_for therefore start from the true position, including the bytes the caller read inline.
Drive::OpenFile& Drive::file(FileNumber number) {
    check_number(number);
    if (!files_[static_cast<std::size_t>(number)]) raise(ErrorCode::BadFileMode, "file not open");
    OpenFile& open = *files_[static_cast<std::size_t>(number)];
    take_window(number, open);
    return open;
}

void Drive::take_window(FileNumber number, OpenFile& open) {
    ReadWindow& window = windows_[static_cast<std::size_t>(number)];
    // With window_start() at 1024 and `next` 10 bytes past window_data(), the position becomes
    // 1034. An empty window means nothing was read inline, so the host file's own position already
    // holds.
    if (window.next != nullptr && open.host) {
        const HostFile& host = *open.host;
        open.host->seek(host.window_start() + (window.next - host.window_data()));
    }
    window = ReadWindow{};
}

// Needs a file with a host part, which read_byte_or_end ensures through kReadModes. From here
// until take_window, the host file's own position lags behind the inline reads.
void Drive::publish_window(FileNumber number, OpenFile& open) {
    const auto [next, end] = open.host->unread_window();
    windows_[static_cast<std::size_t>(number)] = ReadWindow{next, end};
}

void Drive::take_windows_over(const MemoryBytes& bytes, FileNumber writer) {
    for (std::size_t n = 1; n < files_.size(); ++n) {
        const auto& open = files_[n];
        // The writer is skipped because file_for took its window back before the write. Other
        // files count only if they have a published window over the very same bytes.
        if (static_cast<FileNumber>(n) != writer && windows_[n].next != nullptr && open &&
            open->host && open->host->memory() == bytes)
            take_window(static_cast<FileNumber>(n), *open);
    }
}

// The window is dropped without moving the file's position, since the file is on its way to finish
// or abandon. Returns null when the number is valid but not open.
std::unique_ptr<Drive::OpenFile> Drive::remove_file(FileNumber number) {
    check_number(number);
    windows_[static_cast<std::size_t>(number)] = ReadWindow{};
    return std::move(files_[static_cast<std::size_t>(number)]);
}

// `modes` is a mask of OpenMode values joined with |, so each mode tested this way needs a bit of
// its own. A refused call has still taken the window back.
Drive::OpenFile& Drive::file_for(FileNumber number, unsigned modes) {
    OpenFile& open = file(number);
    if ((static_cast<unsigned>(open.mode) & modes) == 0)
        raise(ErrorCode::BadFileMode, "wrong mode");
    return open;
}

// Takes ownership and fills the slot without looking at it, so check_free must have passed before.
// The open methods call this last: an error on the way leaves the number free.
void Drive::add_file(FileNumber number, std::unique_ptr<OpenFile> open) {
    windows_[static_cast<std::size_t>(number)] = ReadWindow{};
    files_[static_cast<std::size_t>(number)] = std::move(open);
}

FileNumber Drive::free_file_number() const {
    // Gives the lowest free number but does not reserve it. Two calls with no open between them
    // return the same one.
    for (int n = 1; n <= kMaxFiles; ++n) {
        if (!files_[static_cast<std::size_t>(n)]) return n;
    }
    raise(ErrorCode::IllegalFunctionCall, "no free file number");
}

void Drive::check_free(FileNumber number) const {
    check_number(number);
    if (files_[static_cast<std::size_t>(number)])
        raise(ErrorCode::BadFileMode, "file number already open");
}

void Drive::open_binary(std::string_view path, FileNumber number, Missing missing) {
    check_free(number);
    // Drives kept in memory are settled first; the rest of the method deals with host files only.
    if (const auto entry = memory_entry(path))
        return memory_open(*entry, number, Mode::Binary, missing);
    const Entry entry = resolve_entry(path);
    const fs::path directory = host_directory(entry.parent);
    auto open = std::make_unique<OpenFile>();
    open->mode = Mode::Binary;
    open->directory = directory;
    if (entry.host_name) {
        const fs::path host = directory / *entry.host_name;
        bool writable = false;
        // The data folder is opened for reading only, so `writable` comes back false and a later
        // write_bytes on this number raises.
        const int fd =
            open_existing(entry.parent.area, host, entry.parent.area != AreaKind::Data, writable);
        open->host = std::make_unique<HostFile>(fd, writable, host);
    } else {
        if (missing == Missing::Fail) raise(ErrorCode::FileNotFound, std::string(path));
        check_writable_area(entry.parent);
        const fs::path host = target_of_new_file(entry);
        // There is neither O_EXCL nor O_TRUNC here: a file that appeared since the lookup is
        // opened with its contents kept.
        const int fd =
            root_of(entry.parent.area).open(host, O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY, 0666);
        if (fd < 0) raise_errno(errno, host);
        // Done before the regular-file check, which can raise, because the open may already have
        // changed the directory.
        names_.forget(directory);
        require_regular_file(fd, host);
        open->host = std::make_unique<HostFile>(fd, true, host);
    }
    add_file(number, std::move(open));
}

void Drive::open_input(std::string_view path, FileNumber number) {
    check_free(number);
    if (const auto entry = memory_entry(path))
        return memory_open(*entry, number, Mode::Input, Missing::Fail);
    const Entry entry = resolve_entry(path);
    if (!entry.host_name) raise(ErrorCode::FileNotFound, std::string(path));
    auto open = std::make_unique<OpenFile>();
    open->mode = Mode::Input;
    open->directory = host_directory(entry.parent);
    const fs::path host = open->directory / *entry.host_name;
    bool writable = false;
    const int fd = open_existing(entry.parent.area, host, false, writable);
    // The file is marked as not writable whatever its permissions, in step with kWriteModes, which
    // leaves Input out.
    open->host = std::make_unique<HostFile>(fd, false, host);
    add_file(number, std::move(open));
}

void Drive::open_replacing(std::string_view path, FileNumber number) {
    check_free(number);
    if (const auto entry = memory_entry(path))
        return memory_open(*entry, number, Mode::Replacing, Missing::Create);
    const Entry entry = resolve_entry(path);
    check_writable_area(entry.parent);
    const fs::path directory = host_directory(entry.parent);
    // An existing file is replaced under its real host name, so its spelling on the host survives
    // however the DOS path was written.
    const fs::path target =
        entry.host_name ? directory / *entry.host_name : target_of_new_file(entry);
    // The new file, beside the one it replaces (a link followed inside the root), put in place
    // when it is closed whole.
    auto pending = std::make_unique<PendingHostFile>(root_of(entry.parent.area), target);
    // The host file gets a descriptor of its own. finish closes the host file first and then still
    // needs the pending file's descriptor for the sync.
    const int fd = ::fcntl(pending->fd(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) raise_errno(errno, target);
    auto open = std::make_unique<OpenFile>();
    open->mode = Mode::Replacing;
    // This can differ from `directory` when the entry is a link. finish forgets the listing of the
    // directory the new file really lands in.
    open->directory = pending->target().parent_path();
    open->host = std::make_unique<HostFile>(fd, true, pending->target());
    open->pending = std::move(pending);
    add_file(number, std::move(open));
}

void Drive::open_device(std::string_view device, FileNumber number, const PrinterSetting& printer) {
    check_free(number);
    const std::string name = dos_upper(device);
    // The comparison is on the upper-cased name, so "lpt1" and "prn:" are both accepted.
    if (name != "LPT1:" && name != "LPT1" && name != "PRN:" && name != "PRN")
        raise(ErrorCode::PathNotFound, std::string(device));
    auto open = std::make_unique<OpenFile>();
    // A device has a job and no host file. The mode masks for reading and positioning leave Device
    // out, which keeps those methods from touching the null host.
    open->mode = Mode::Device;
    open->job = start_printer_job(printer);
    add_file(number, std::move(open));
}

void Drive::seek(FileNumber number, std::int64_t position) {
    OpenFile& open = file_for(number, kPositionModes);
    // Positions count from 1 for callers and from 0 in the host file: position 1 is offset 0.
    if (position < 1) raise(ErrorCode::BadRecordNumber);
    open.host->seek(position - 1);
}

std::int64_t Drive::file_position(FileNumber number) {
    return file_for(number, kPositionModes).host->position() + 1;
}

std::int64_t Drive::file_length(FileNumber number) {
    return file_for(number, kPositionModes).host->size();
}

bool Drive::at_end(FileNumber number) {
    const HostFile& host = *file_for(number, kReadModes).host;
    // A seek can leave the position beyond the last byte, so this tests for at or past the end,
    // not for equality.
    return host.position() >= host.size();
}

std::vector<std::uint8_t> Drive::read_bytes(FileNumber number, std::size_t count) {
    HostFile& host = *file_for(number, kReadModes).host;
    // At position 90 of 100, a request for 50 bytes yields 10. At position 120 the difference is
    // -20 and is raised to 0; cast to size_t as it stands, it would become a huge count.
    const std::int64_t left = std::max<std::int64_t>(0, host.size() - host.position());
    std::vector<std::uint8_t> bytes(std::min<std::size_t>(count, static_cast<std::size_t>(left)));
    // A read that delivers less than the size promised shortens the result. At the end of the file
    // the result is empty and nothing is raised, unlike read_byte.
    bytes.resize(host.read(bytes.data(), bytes.size()));
    return bytes;
}

std::uint8_t Drive::read_byte(FileNumber number) {
    const int byte = file_for(number, kReadModes).host->read_byte();
    if (byte < 0) raise(ErrorCode::InputPastEndOfFile);
    return static_cast<std::uint8_t>(byte);
}

int Drive::read_byte_or_end(FileNumber number) {
    OpenFile& open = file_for(number, kReadModes);
    HostFile& host = *open.host;
    // file_for has already emptied the window, so after the end is reported the next call comes
    // here again and checks afresh.
    if (host.position() >= host.size()) return -1;
    // A byte the file held when opened but the host no longer has is past its end.
    const int byte = host.read_byte();
    if (byte < 0) raise(ErrorCode::InputPastEndOfFile);
    // The bytes after it are read inline until the window's edge.
    publish_window(number, open);
    return byte;
}

std::string Drive::read_text_line(FileNumber number) {
    HostFile& host = *file_for(number, kReadModes).host;
    int byte = host.read_byte();
    // Raised only when not even one byte is left. A line holding just a carriage return is
    // returned as an empty string.
    if (byte < 0) raise(ErrorCode::InputPastEndOfFile);
    std::string line;
    // Only a carriage return or the end of the file ends a line; a line feed on its own is kept as
    // text. A last line without a terminator is returned normally.
    while (byte >= 0 && byte != '\r') {
        // The rest of an overlong line is skipped: memory stays bounded whatever the file holds.
        if (line.size() < kTextLineCap) line += static_cast<char>(byte);
        byte = host.read_byte();
    }
    if (byte == '\r') {
        const std::int64_t after = host.position();
        // A line feed right after the carriage return is swallowed. For "AB\rC" the byte read here
        // is C, so the position goes back and the next line starts with it.
        if (host.read_byte() != '\n') host.seek(after);
    }
    return line;
}

void Drive::charge_write(std::size_t count) {
    if (plan_.disk_full) raise(ErrorCode::DiskFull, "injected fault");
    // A negative limit means none. With a limit of 100 and 90 bytes counted, a write of 10 passes
    // and the next single byte raises. A refused write is not counted.
    if (plan_.fail_after_bytes >= 0 &&
        written_since_plan_ + static_cast<std::int64_t>(count) > plan_.fail_after_bytes)
        raise(ErrorCode::DiskFull, "injected fault");
    written_since_plan_ += static_cast<std::int64_t>(count);
}

void Drive::write_bytes(FileNumber number, std::span<const std::uint8_t> bytes) {
    OpenFile& open = file_for(number, kWriteModes);
    // Printer output goes to the job uncharged, so the fault plan does not affect it.
    if (open.mode == Mode::Device) {
        open.job->write(bytes);
        return;
    }
    // Tested before charge_write, so a write refused here does not use up the fault plan's
    // allowance.
    if (!open.host->writable())
        raise(ErrorCode::PathFileAccessError, escaped_name(open.host->path()) + ": read-only");
    charge_write(bytes.size());
    // A new file kept in memory is its writer's alone until it is closed.
    if (open.host->memory() && open.mode == Mode::Binary)
        take_windows_over(open.host->memory(), number);
    open.host->write(bytes.data(), bytes.size());
}

// Callers have already taken the file out of the table, so its number is free even when closing
// raises.
void Drive::finish(OpenFile& open) {
    switch (open.mode) {
        case Mode::Binary:
        case Mode::Input:
            open.host->close();
            break;
        case Mode::Device:
            open.job->close();
            break;
        case Mode::Replacing:
            if (open.memory_area != nullptr) {
                // The flush has to come before place, so that the bytes handed over under the
                // target name include everything written.
                open.host->flush();
                open.memory_area->place(open.memory_target, open.memory_bytes);
                open.host->close();
                break;
            }
            try {
                open.host->close();
                // The contents are synced before the rename. In the other order, a crash could
                // leave the name pointing at a file whose data never reached the disk.
                if (durable_writes_) open.pending->sync();
                // The rename itself lives in the folder, so the folder is synced too, but only
                // when place reports Written.
                if (open.pending->place() == PendingHostFile::Placed::Written && durable_writes_)
                    open.pending->sync_folder();
                open.pending.reset();
                names_.forget(open.directory);
            } catch (...) {
                // abandon is noexcept, so the error that reaches the caller is the one that
                // stopped the closing.
                abandon(open);
                throw;
            }
            break;
    }
}

void Drive::abandon(OpenFile& open) noexcept {
    // A binary file is changed in place, so its buffered bytes are still flushed. A replacing file
    // is dropped without a flush, and the file it was to replace stays.
    if (open.mode == Mode::Binary && open.host) {
        try {
            open.host->flush();
        } catch (const RunTimeError&) {
            // The file keeps what reached it.
        }
    }
    open.host.reset();
    open.job.reset();
    open.pending.reset();  // an unfinished new file leaves nothing
}

void Drive::close_file(FileNumber number) {
    // Closing a valid number that is not open does nothing; a number out of range raises.
    std::unique_ptr<OpenFile> open = remove_file(number);
    if (open) finish(*open);
}

void Drive::close_all_files() {
    std::exception_ptr first;
    windows_.fill(ReadWindow{});
    for (auto& slot : files_) {
        // The slot is emptied before finish runs, so a file whose closing fails is not met again
        // by a later call.
        std::unique_ptr<OpenFile> open = std::move(slot);
        if (!open) continue;
        try {
            finish(*open);
        } catch (const RunTimeError&) {
            // The remaining files are still closed after a failure. Only the first error is kept
            // and raised once the loop is done.
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

void Drive::discard_file(FileNumber number) {
    std::unique_ptr<OpenFile> open = remove_file(number);
    if (open) abandon(*open);
}

void Drive::discard_open_files() {
    windows_.fill(ReadWindow{});
    for (auto& slot : files_) {
        std::unique_ptr<OpenFile> open = std::move(slot);
        if (open) abandon(*open);
    }
}

void Drive::delete_file(std::string_view path) {
    if (const auto entry = memory_entry(path)) {
        if (!entry->area->contains(entry->name)) raise(ErrorCode::FileNotFound, std::string(path));
        return entry->area->remove(entry->name);
    }
    const Entry entry = resolve_entry(path);
    // A missing file is reported before the area is checked, so a missing name on the read-only
    // drive gives "file not found".
    if (!entry.host_name) raise(ErrorCode::FileNotFound, std::string(path));
    check_writable_area(entry.parent);
    const fs::path directory = host_directory(entry.parent);
    const fs::path host = directory / *entry.host_name;
    std::string name;
    // The type check and the removal both work from this one directory descriptor, so the path to
    // the directory is not resolved a second time between them.
    const int parent = root_of(entry.parent.area).open_parent(host, name);
    if (parent < 0) raise_errno(errno, host);
    struct stat st {};
    int error = 0;
    // Links are not followed: a link to a directory is not taken for a directory, and it is the
    // link that is removed, not its target.
    if (::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
        // unlinkat reports a directory with different codes on different systems, so the case is
        // detected beforehand and given one code.
        error = EISDIR;
    } else if (::unlinkat(parent, name.c_str(), 0) != 0) {
        // Saved at once, because closing the parent descriptor may overwrite errno.
        error = errno;
    }
    ::close(parent);
    if (error == EISDIR)
        raise(ErrorCode::PathFileAccessError, escaped_name(host) + ": a directory");
    if (error != 0) raise_errno(error, host);
    names_.forget(directory);
}

bool Drive::file_exists(std::string_view path) {
    try {
        if (const auto entry = memory_entry(path)) return entry->area->contains(entry->name);
        const Entry entry = resolve_entry(path);
        if (!entry.host_name) return false;
        struct stat st {};
        // Directories and other things that are not regular files count as not existing, as does a
        // name whose stat fails.
        return root_of(entry.parent.area)
                   .stat(host_directory(entry.parent) / *entry.host_name, st) &&
               S_ISREG(st.st_mode);
    } catch (const RunTimeError& error) {
        // Path errors, such as a directory that does not exist, simply mean "no". Errors that
        // rethrow_if_machine_fault passes on still reach the caller.
        rethrow_if_machine_fault(error);
        return false;
    }
}

void Drive::write_file_tail(std::string_view path, std::span<const std::uint8_t> bytes) {
    if (const auto entry = memory_entry(path)) {
        const MemoryBytes file = entry->area->open(entry->name);
        if (!file) raise(ErrorCode::FileNotFound, std::string(path));
        if (file->size() < bytes.size()) raise(ErrorCode::BadRecordNumber, std::string(path));
        charge_write(bytes.size());
        // Overwrites the last bytes in place: 3 bytes on a 10-byte file change offsets 7 to 9. The
        // size stays the same, so the storage does not move and windows published over it still
        // point at valid bytes.
        std::copy(bytes.begin(), bytes.end(),
                  file->end() - static_cast<std::ptrdiff_t>(bytes.size()));
        return;
    }
    const Entry entry = resolve_entry(path);
    if (!entry.host_name) raise(ErrorCode::FileNotFound, std::string(path));
    check_writable_area(entry.parent);
    const fs::path directory = host_directory(entry.parent);
    // Charged before the host file is touched, so an injected fault leaves it as it was.
    charge_write(bytes.size());
    replace_host_tail(root_of(entry.parent.area), directory / *entry.host_name, bytes,
                      durable_writes_);
    names_.forget(directory);
}

std::optional<FileIdentity> Drive::file_identity(FileNumber number) {
    OpenFile& open = file(number);
    if (open.pending) {
        // The file that the name has once this one is closed.
        const auto [device, inode] = open.pending->identity();
        // An inode of 0 stands for an identity that is not known.
        if (inode == 0) return std::nullopt;
        return FileIdentity{device, inode};
    }
    // A printer job has no host file, so it ends up with -1 and has no identity.
    const int fd = open.host ? open.host->fd() : -1;
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev),
                        static_cast<std::uint64_t>(st.st_ino)};
}

std::string Drive::path_of_file(std::string_view path,
                                const std::optional<FileIdentity>& identity) {
    // Finds the name under which the identified file now stands in the directory of `path`.
    // Without an identity, or for a file in memory, the path comes back unchanged.
    if (!identity || memory_entry(path)) return std::string(path);
    const Entry entry = resolve_entry(path);
    const HostRoot& root = root_of(entry.parent.area);
    const fs::path directory = host_directory(entry.parent);
    const auto is_it = [&](const std::string& host_name) {
        struct stat st {};
        return root.stat(directory / host_name, st) && S_ISREG(st.st_mode) &&
               FileIdentity{static_cast<std::uint64_t>(st.st_dev),
                            static_cast<std::uint64_t>(st.st_ino)} == *identity;
    };
    // The given name is tried first, which avoids the search and keeps the caller's own spelling.
    if (entry.host_name && is_it(*entry.host_name)) return std::string(path);
    const DirectoryNames* names = names_of(entry.parent);
    if (names == nullptr) return std::string(path);
    // If several names lead to the same file, the first in the listing wins.
    for (const ShortName& name : names->entries()) {
        if (!is_it(name.host_name)) continue;
        return dos_path_of(entry.parent, name.alias);
    }
    // A file that is not found in the directory also gives back the original path, so the result
    // alone does not tell whether there was a match.
    return std::string(path);
}

void Drive::set_fault_plan(const FaultPlan& plan) {
    plan_ = plan;
    // The count restarts with each plan, so fail_after_bytes covers only what is written from this
    // call on.
    written_since_plan_ = 0;
}

}  // namespace platform
