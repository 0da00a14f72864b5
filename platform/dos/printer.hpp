// Where the printer device "LPT1:" sends its bytes on a machine without a parallel port: a new file
// per printout (default), a file named by the user, or a command run without a shell.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace platform {

struct PrinterSetting {
    // Empty: a new file per printout in the default printout folder. "|COMMAND ARGS": pipe to that
    // command. Anything else: a host path the printouts are appended to.
    std::string target;
};

// A printout in progress; bytes are delivered when it is closed. Failures raise "Device I/O error"
// (or "Path/File access error" for a file that cannot be written).
class PrinterJob {
  public:
    virtual ~PrinterJob() = default;
    virtual void write(std::span<const std::uint8_t> bytes) = 0;
    virtual void close() = 0;
};

std::unique_ptr<PrinterJob> start_printer_job(const PrinterSetting& setting);
// The folder the default printouts go to ($XDG_DATA_HOME/vgapal/printouts or
// ~/.local/share/vgapal/printouts).
std::filesystem::path default_printout_folder();

}  // namespace platform
