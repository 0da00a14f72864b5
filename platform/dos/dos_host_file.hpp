// One open host file behind a DOS file number: a buffered window over the file, so the byte-wise
// readers and writers of the program cost a memory access per byte, not a system call. A file kept
// in memory is its own window.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/pc/run_time_error.hpp"

namespace platform {

// The run-time error that stands for a host errno, and the host's reason in words (a path
// refused for leading out of the drive's root says so).
ErrorCode error_of_errno(int error);
std::string reason_of_errno(int error);
[[noreturn]] void raise_errno(int error, const std::filesystem::path& path);
// Rethrows (inside a catch) an error that is no answer to a question about a file but the
// machine's own failure: memory exhausted, a device failing. A look-up that meets one does not
// answer "no such file".
void rethrow_if_machine_fault(const RunTimeError& error);

// The bytes of a file kept in memory, shared by its directory entry and the files open on it.
using MemoryBytes = std::shared_ptr<std::vector<std::uint8_t>>;

class HostFile {
  public:
    // Takes ownership of `fd`. `writable`: the file was opened for writing.
    HostFile(int fd, bool writable, std::filesystem::path path);
    // A file kept in memory: its bytes are the window, read and written in place (fd() is -1).
    HostFile(MemoryBytes bytes, bool writable, std::filesystem::path path);
    ~HostFile();  // closes without writing what is buffered
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;

    bool writable() const { return writable_; }
    const std::filesystem::path& path() const { return path_; }
    int fd() const { return fd_; }
    // The bytes of a file kept in memory (nullptr for a host file).
    const MemoryBytes& memory() const { return memory_; }

    std::int64_t size() const { return size_; }
    std::int64_t position() const { return position_; }  // from 0
    void seek(std::int64_t position) { position_ = position; }

    // The next byte, or -1 at the end of the file.
    int read_byte() {
        if (position_ >= window_start_ &&
            position_ < window_start_ + static_cast<std::int64_t>(window_length_))
            return window_data()[static_cast<std::size_t>(position_++ - window_start_)];
        return read_byte_slow();
    }
    // The bytes of the window from the position on that lie inside the file (empty when the
    // position is outside the window), for reads that bypass read_byte; seek() moves past what
    // they took. A file kept in memory stays where it is while no other file open on the same
    // bytes writes to them.
    std::pair<const std::uint8_t*, const std::uint8_t*> unread_window() const {
        const std::int64_t end =
            std::min(window_start_ + static_cast<std::int64_t>(window_length_), size_);
        if (position_ < window_start_ || position_ >= end) return {nullptr, nullptr};
        const std::uint8_t* base = window_data();
        return {base + (position_ - window_start_), base + (end - window_start_)};
    }
    std::int64_t window_start() const { return window_start_; }
    const std::uint8_t* window_data() const { return memory_ ? memory_->data() : buffer_.get(); }
    std::size_t read(std::uint8_t* out, std::size_t count);
    void write(const std::uint8_t* bytes, std::size_t count);
    // Writes what is buffered; raises the host's failure.
    void flush();
    // Flushes and closes; the descriptor is closed even when the flush fails.
    void close();

  private:
    int read_byte_slow();
    void fill(std::int64_t at);
    void write_through(const std::uint8_t* bytes, std::size_t count, std::int64_t at);

    static constexpr std::size_t kWindow = std::size_t{64} * 1024;
    int fd_ = -1;
    bool writable_ = false;
    std::filesystem::path path_;
    // A host file's window (its bytes are never read beyond window_length_, so it starts
    // uninitialised); a file kept in memory has none.
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::int64_t window_start_ = 0;
    std::size_t window_length_ = 0;
    bool dirty_ = false;
    std::size_t dirty_from_ = 0, dirty_to_ = 0;
    std::int64_t position_ = 0;
    std::int64_t size_ = 0;
    MemoryBytes memory_;  // set for a file kept in memory
};

}  // namespace platform
