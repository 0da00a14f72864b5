// Memory files (memfd) by name for a drive kept in memory.
#include "platform/dos/memory_area.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/dos_host_file.hpp"

namespace platform {

MemoryArea::~MemoryArea() {
    for (const auto& [name, fd] : files_) ::close(fd);
}

int MemoryArea::open(const std::string& name) const {
    const auto found = files_.find(name);
    if (found == files_.end()) return -1;
    const int fd = ::fcntl(found->second, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) raise_errno(errno, name);
    return fd;
}

int MemoryArea::make_file(const std::string& name) {
    const int fd = ::memfd_create(name.c_str(), MFD_CLOEXEC);
    if (fd < 0)
        raise(errno == EMFILE || errno == ENFILE ? ErrorCode::IllegalFunctionCall
                                                 : ErrorCode::OutOfMemory,
              name);
    return fd;
}

void MemoryArea::place(const std::string& name, int fd) {
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) raise_errno(errno, name);
    auto [entry, fresh] = files_.emplace(name, own);
    if (!fresh) {
        ::close(entry->second);
        entry->second = own;
    }
}

void MemoryArea::remove(const std::string& name) {
    const auto found = files_.find(name);
    if (found == files_.end()) return;
    ::close(found->second);
    files_.erase(found);
}

std::vector<std::string> MemoryArea::names() const {
    std::vector<std::string> out;
    out.reserve(files_.size());
    for (const auto& [name, fd] : files_) out.push_back(name);
    return out;
}

std::int64_t MemoryArea::size_of(const std::string& name) const {
    const auto found = files_.find(name);
    struct stat st {};
    if (found == files_.end() || ::fstat(found->second, &st) != 0) return 0;
    return st.st_size;
}

void MemoryArea::put(const std::string& name, std::span<const std::uint8_t> bytes) {
    const int fd = make_file(name);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            raise_errno(error, name);
        }
        done += static_cast<std::size_t>(n);
    }
    auto [entry, fresh] = files_.emplace(name, fd);
    if (!fresh) {
        ::close(entry->second);
        entry->second = fd;
    }
}

std::optional<std::vector<std::uint8_t>> MemoryArea::take(const std::string& name) const {
    const auto found = files_.find(name);
    if (found == files_.end()) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size_of(name)));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(found->second, bytes.data() + done, bytes.size() - done,
                                  static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

}  // namespace platform
