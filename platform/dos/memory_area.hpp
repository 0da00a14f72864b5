// The files of a drive kept in memory instead of a host directory: one flat directory of 8.3
// names, each file an anonymous memory file, so the file services read and write it as they do a
// host file but no file system is touched. The batch commands' private PC keeps its inputs and
// outputs here.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

class MemoryArea {
  public:
    MemoryArea() = default;
    ~MemoryArea();
    MemoryArea(const MemoryArea&) = delete;
    MemoryArea& operator=(const MemoryArea&) = delete;

    // Names are 8.3 names in upper case.
    bool contains(const std::string& name) const { return files_.count(name) != 0; }
    // A new descriptor of the file (the caller closes it), or -1 when there is none.
    int open(const std::string& name) const;
    // A new descriptor of a new empty file that is no entry of the area yet (see place).
    static int make_file(const std::string& name);
    // Makes the file behind `fd` (from make_file) the entry `name`, replacing an older one.
    void place(const std::string& name, int fd);
    void remove(const std::string& name);
    std::vector<std::string> names() const;
    std::int64_t size_of(const std::string& name) const;

    // Whole files, for the machine's owner.
    void put(const std::string& name, std::span<const std::uint8_t> bytes);
    std::optional<std::vector<std::uint8_t>> take(const std::string& name) const;

  private:
    std::map<std::string, int> files_;  // each entry's own descriptor
};

}  // namespace platform
