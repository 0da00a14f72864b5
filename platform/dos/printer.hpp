// Where the printer device "LPT1:" sends its bytes on a machine without a parallel port: a new file
// per printout (default), a file named by the user, or a command run without a shell.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace platform {

struct PrinterSetting {
    // Empty: a new file per printout in the default printout folder. "|COMMAND ARGS": pipe to that
    // command. Anything else: a host path the printouts are appended to.
    std::string target;
    // How long a printout may take to be taken: a command that has not finished, or a FIFO or
    // device that has not taken the bytes, by then gives "Device timeout" (the command is ended).
    std::chrono::milliseconds time_limit{30000};
    // Called every few milliseconds while a printout is being delivered, so the window keeps
    // drawing and taking events meanwhile.
    std::function<void()> while_waiting;
};

// A printout in progress; bytes are delivered when it is closed. Failures raise "Device I/O error"
// (or "Path/File access error" for a file that cannot be written, "Device timeout" past the time
// limit).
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
