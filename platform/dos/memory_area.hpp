// The files of a drive kept in memory instead of a host directory: one flat directory of 8.3
// names, each file's bytes in memory, read and written by the file services through the same
// window as a host file, so no file system is touched. The scratch drive keeps its files here,
// and so does the batch commands' private PC.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/dos/dos_host_file.hpp"

namespace platform {

class MemoryArea {
  public:
    // Names are 8.3 names in upper case.
    bool contains(const std::string& name) const { return files_.count(name) != 0; }
    // The bytes of the file, shared with the area, or nothing when there is none.
    MemoryBytes open(const std::string& name) const;
    // The bytes of a new empty file that is no entry of the area yet (see place).
    static MemoryBytes make_file();
    // Makes `bytes` the entry `name`, replacing an older one.
    void place(const std::string& name, MemoryBytes bytes) { files_[name] = std::move(bytes); }
    void remove(const std::string& name) { files_.erase(name); }
    std::vector<std::string> names() const;
    std::int64_t size_of(const std::string& name) const;

    // Whole files, for the machine's owner: put copies the bytes, or takes them over when they
    // are handed over; take copies a file's bytes, take_out moves them out and removes the file.
    void put(const std::string& name, std::span<const std::uint8_t> bytes);
    void put(const std::string& name, std::vector<std::uint8_t>&& bytes);
    std::optional<std::vector<std::uint8_t>> take(const std::string& name) const;
    std::optional<std::vector<std::uint8_t>> take_out(const std::string& name);

  private:
    std::map<std::string, MemoryBytes> files_;
};

}  // namespace platform
