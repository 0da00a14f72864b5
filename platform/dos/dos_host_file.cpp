// The buffered window over an open host file, and the errors a host errno stands for.
#include "platform/dos/dos_host_file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dos/host_files_cleanup.hpp"
#include "platform/dos/shown_names.hpp"

namespace platform {

// Serves reads and writes of an open file through one 64 KiB window and turns host errnos into
// run-time errors. A read outside the window refills it at the current position, while small
// writes gather in it as a single dirty range that is flushed before the window moves. For a file
// kept in memory the shared byte vector is itself the window, so its writes land at once and
// nothing becomes dirty. Because a buffered write can fail as late as the flush, an owner has to
// call flush or close to learn of it.
ErrorCode error_of_errno(int error) {
    switch (error) {
        case ENOENT:
            return ErrorCode::FileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return ErrorCode::PathNotFound;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return ErrorCode::DiskFull;
        case ENOMEM:
            return ErrorCode::OutOfMemory;
        case EIO:
        case ENXIO:
        case ENODEV:
            return ErrorCode::DeviceIoError;
        default:  // EACCES, EPERM, EROFS, EISDIR, ETXTBSY, EBUSY, ...
            return ErrorCode::PathFileAccessError;
    }
}

std::string reason_of_errno(int error) {
    // The system's own text for EXDEV speaks of a cross-device link, which would not tell the user
    // what was refused.
    if (error == EXDEV) return "leads out of the drive's root through a link";
    return std::strerror(error);
}

void raise_errno(int error, const std::filesystem::path& path) {
    raise(error_of_errno(error), escaped_name(path) + ": " + reason_of_errno(error));
}

// The bare throw passes on the exception being handled, not the argument, so `error` must be that
// same exception. For other codes it returns and the handler carries on.
void rethrow_if_machine_fault(const RunTimeError& error) {
    if (error.code() == ErrorCode::OutOfMemory || error.code() == ErrorCode::DeviceIoError) throw;
}

HostFile::HostFile(int fd, bool writable, std::filesystem::path path)
    : fd_(fd),
      writable_(writable),
      path_(std::move(path)),
      // Left uninitialised, as make_unique_for_overwrite would (which not every library has).
      buffer_(new std::uint8_t[kWindow]) {
    // size_ is taken once here and afterwards changes only through write. If fstat fails it stays
    // 0.
    struct stat st {};
    if (::fstat(fd_, &st) == 0) size_ = st.st_size;
}

// `bytes` must not be null, since its size is read at once. No buffer is allocated.
HostFile::HostFile(MemoryBytes bytes, bool writable, std::filesystem::path path)
    : writable_(writable), path_(std::move(path)), memory_(std::move(bytes)) {
    size_ = static_cast<std::int64_t>(memory_->size());
    window_length_ = memory_->size();
}

HostFile::~HostFile() {
    // close() leaves -1 behind, so a file already closed is not closed a second time.
    if (fd_ >= 0) ::close(fd_);
}

int HostFile::read_byte_slow() {
    // Tested before filling, so a read at the end costs no system call and does not force a flush.
    if (position_ >= size_) return -1;
    fill(position_);
    // Cut short on the host since it was opened.
    if (position_ < window_start_ ||
        position_ >= window_start_ + static_cast<std::int64_t>(window_length_))
        return -1;
    return window_data()[static_cast<std::size_t>(position_++ - window_start_)];
}

// Moves the window to start at `at`. It may come back shorter than wanted, or empty, so callers
// check again that their position lies inside.
void HostFile::fill(std::int64_t at) {
    if (memory_) {
        // The window is the whole file; another file open on the same bytes may have grown it.
        window_start_ = 0;
        window_length_ = memory_->size();
        return;
    }
    // Has to come before window_start_ changes, because flush works out the file offset of the
    // dirty bytes from it.
    flush();
    window_start_ = at;
    window_length_ = 0;
    // Up to the file's end as it was opened (or the window's end); a file grown since is read on.
    const std::int64_t wanted =
        std::max<std::int64_t>(1, std::min<std::int64_t>(kWindow, size_ - at));
    // A short pread is continued until `wanted` bytes are there, though each call asks for all the
    // room left. With size_ 100000 and `at` 65536, `wanted` is 34464.
    while (window_length_ < static_cast<std::size_t>(wanted)) {
        const ssize_t n = ::pread(fd_, buffer_.get() + window_length_, kWindow - window_length_,
                                  at + static_cast<std::int64_t>(window_length_));
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            // Drops what earlier rounds read, so no later read is served from a half-filled
            // window.
            window_length_ = 0;
            raise(error == EIO ? ErrorCode::DeviceIoError : error_of_errno(error),
                  escaped_name(path_) + ": " + reason_of_errno(error));
        }
        if (n == 0) break;
        window_length_ += static_cast<std::size_t>(n);
    }
}

// Copies window by window and returns fewer than `count` bytes only at the end of the file. With
// 30 bytes left in the window, a read of 100 takes those 30, refills, and takes the other 70.
std::size_t HostFile::read(std::uint8_t* out, std::size_t count) {
    std::size_t done = 0;
    const auto inside = [this] {
        return position_ >= window_start_ &&
               position_ < window_start_ + static_cast<std::int64_t>(window_length_);
    };
    while (done < count && position_ < size_) {
        if (!inside()) {
            fill(position_);
            if (!inside()) break;  // cut short on the host since it was opened
        }
        const auto offset = static_cast<std::size_t>(position_ - window_start_);
        const std::size_t n = std::min(count - done, window_length_ - offset);
        std::memcpy(out + done, window_data() + offset, n);
        done += n;
        position_ += static_cast<std::int64_t>(n);
    }
    return done;
}

void HostFile::write(const std::uint8_t* bytes, std::size_t count) {
    if (count == 0) return;
    if (memory_) {
        // Straight into the bytes, which are the window.
        write_through(bytes, count, position_);
        window_start_ = 0;
        // The write may have lengthened the vector, so the window is measured again.
        window_length_ = memory_->size();
        position_ += static_cast<std::int64_t>(count);
        size_ = std::max(size_, position_);
        return;
    }
    const std::int64_t window_end = window_start_ + static_cast<std::int64_t>(window_length_);
    // A write may start right at the window's end but not beyond it, since the gap would hold
    // uninitialised bytes. With a window of 200 bytes from 1000, a write at 1200 joins and one at
    // 1201 does not.
    const bool joins = position_ >= window_start_ && position_ <= window_end &&
                       static_cast<std::size_t>(position_ - window_start_) + count <= kWindow;
    if (!joins) {
        // Also keeps the order of writes: older buffered bytes flushed after the direct write
        // below could overwrite newer ones.
        flush();
        if (count >= kWindow) {
            write_through(bytes, count, position_);
            // The old window may overlap what was just written, so it is emptied and the next read
            // fetches the bytes afresh.
            window_length_ = 0;
            position_ += static_cast<std::int64_t>(count);
            size_ = std::max(size_, position_);
            return;
        }
        window_start_ = position_;
        window_length_ = 0;
    }
    const auto offset = static_cast<std::size_t>(position_ - window_start_);
    std::memcpy(buffer_.get() + offset, bytes, count);
    if (!dirty_) {
        dirty_from_ = offset;
        dirty_to_ = offset + count;
        dirty_ = true;
    } else {
        // One range spans all unsaved writes. After writes to offsets 10 to 14 and 100 to 104 it
        // runs from 10 to 104; the bytes between are valid window content and are written again
        // unchanged.
        dirty_from_ = std::min(dirty_from_, offset);
        dirty_to_ = std::max(dirty_to_, offset + count);
    }
    window_length_ = std::max(window_length_, offset + count);
    position_ += static_cast<std::int64_t>(count);
    size_ = std::max(size_, position_);
}

void HostFile::write_through(const std::uint8_t* bytes, std::size_t count, std::int64_t at) {
    if (memory_) {
        // What lies inside the file is overwritten, the rest appended: nothing is zero-filled
        // but a gap before `at`.
        std::vector<std::uint8_t>& file = *memory_;
        const auto start = static_cast<std::size_t>(at);
        if (file.size() < start) file.resize(start);
        // For 6 bytes at 7 in a file of 10, `inside` is 3: three bytes are overwritten, three
        // appended, and the file ends at 13.
        const std::size_t inside = std::min(count, file.size() - start);
        if (inside != 0) std::memcpy(file.data() + start, bytes, inside);
        file.insert(file.end(), bytes + inside, bytes + count);
        return;
    }
    if (const int error = write_all_at(fd_, bytes, count, at); error != 0)
        raise_errno(error, path_);
}

void HostFile::flush() {
    if (!dirty_) return;
    dirty_ = false;  // a failed write is reported once
    // Only the dirty part goes out: with the window at 4096 and a range of 10 to 30, 20 bytes are
    // written at 4106. The window stays loaded for further reads.
    write_through(buffer_.get() + dirty_from_, dirty_to_ - dirty_from_,
                  window_start_ + static_cast<std::int64_t>(dirty_from_));
}

void HostFile::close() {
    try {
        flush();
    } catch (...) {
        if (fd_ >= 0) ::close(fd_);
        // Cleared before rethrowing, or the destructor would close the same number again, which
        // might by then belong to another file.
        fd_ = -1;
        throw;
    }
    if (fd_ < 0) return;  // kept in memory
    const int result = ::close(fd_);
    fd_ = -1;
    // On Linux the descriptor is released even when close reports EINTR, so that is neither
    // retried nor raised.
    if (result != 0 && errno != EINTR) raise_errno(errno, path_);
}

}  // namespace platform
