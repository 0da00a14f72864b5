// What the drive keeps for one open file number.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/dos/dos_drive.hpp"
#include "platform/dos/dos_host_file.hpp"
#include "platform/dos/printer.hpp"

namespace platform {

struct Drive::OpenFile {
    Mode mode = Mode::Binary;
    std::unique_ptr<HostFile> host;
    std::filesystem::path directory;    // host directory of the file, for the name cache
    std::filesystem::path target;       // Replacing: the file replaced when closed
    std::filesystem::path temp;         // Replacing: the file written until then
    MemoryArea* memory_area = nullptr;  // Replacing in a memory directory: where, and
    std::string memory_target;          // the name replaced, and
    MemoryBytes memory_bytes;           // the new bytes
    std::unique_ptr<PrinterJob> job;    // Device
};

}  // namespace platform
