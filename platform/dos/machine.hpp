// The emulated PC as one object: the PC's display and keyboard (platform/pc/pc.hpp) with the DOS
// drive and printer, driven by a host. It lives below the program's state and survives the
// program's restarts, as the hardware does. The program's services (screen.hpp, keyboard.hpp,
// dos.hpp) act on the machine installed here.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/dos/printer.hpp"
#include "platform/pc/host.hpp"
#include "platform/pc/pc.hpp"

namespace platform {

class Drive;  // the DOS drive and file table (dos_drive.hpp)

struct DateTime {
    int year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// What the user sees of the host around the PC, which the program's own lines follow: whether
// host paths mean anything there (a browser tab's folders are its own, never shown), and what
// the host's control to hide the information line is called (a key of the window; where a key
// does not reach the program, the control of the page).
struct HostFacts {
    bool host_paths_shown = true;
    std::string hide_info_line = "F11";
};

struct MachineConfig {
    std::filesystem::path drive_root = "/";                             // host directory of C:
    std::filesystem::path start_dir = std::filesystem::current_path();  // host cwd at start
    std::filesystem::path data_dir;  // the program's installed data (title file); may be empty
    // A file of start_dir the user started the program with (its host name), which the first
    // file list that shows it highlights; empty for none.
    std::filesystem::path start_file;
    PrinterSetting printer;
    // Whether a replaced file is synced to the disk before it is renamed into place. Off only for
    // a machine whose drive is a private temporary folder, whose files are thrown away.
    bool durable_writes = true;
    // Whether only the program changes the drive's directories (a private temporary folder), so
    // that their listings are kept until the program changes them.
    bool private_drive = false;
    // Whether drive C: keeps its files in memory (one directory, no host directory behind it): for
    // a private PC whose owner puts its input files there and takes its output files back.
    bool drive_in_memory = false;
    HostFacts host_facts;
};

class Machine : public Pc {
  public:
    Machine(Host& host, const MachineConfig& config);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    Drive& drive() { return *drive_; }
    PrinterSetting printer;
    HostFacts host_facts;
    // The system clock as the printout reads it; tests may replace it.
    std::function<DateTime()> clock;

  private:
    std::unique_ptr<Drive> drive_;
};

// The machine the services act on (its PC too), on the calling thread: threads that each run a
// machine of their own (the batch commands' workers) do not meet. Installing a second one replaces
// the first until it is gone.
Machine& machine();
void install_machine(Machine* m);

// Local date and time of the host, rounded to the nearest second.
DateTime host_local_time();
// Local date and time of `when`, rounded to the nearest second.
DateTime local_time_of(std::chrono::system_clock::time_point when);

}  // namespace platform
