// What the drive keeps for one open file number.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/dos/dos_host_file.hpp"
#include "platform/dos/host_files_replacement.hpp"
#include "platform/dos/printer.hpp"

namespace platform {

class MemoryArea;

// How a file number was opened; one bit each, so that the modes a service accepts are a mask.
enum class OpenMode : unsigned { Binary = 1, Input = 2, Replacing = 4, Device = 8 };

struct OpenFile {
    OpenMode mode = OpenMode::Binary;
    std::unique_ptr<HostFile> host;
    std::filesystem::path directory;           // host directory of the file, for the name cache
    std::unique_ptr<PendingHostFile> pending;  // Replacing: the new file, placed when closed
    MemoryArea* memory_area = nullptr;         // Replacing in a memory directory: where, and
    std::string memory_target;                 // the name replaced, and
    MemoryBytes memory_bytes;                  // the new bytes
    std::unique_ptr<PrinterJob> job;           // Device
};

}  // namespace platform
