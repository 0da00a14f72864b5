// The machine object, the one the services act on, and the host's local time.
#include "platform/dos/machine.hpp"

#include <ctime>
#include <stdexcept>

#include "platform/dos/dos.hpp"
#include "platform/dos/dos_drive.hpp"

namespace platform {

namespace {
// Each thread's own, as the PC is.
thread_local Machine* installed = nullptr;
}  // namespace

Machine::Machine(Host& host_, const MachineConfig& config)
    : Pc(host_),
      printer(config.printer),
      host_facts(config.host_facts),
      clock(host_local_time),
      drive_(std::make_unique<Drive>(config.drive_root, config.start_dir, config.data_dir)) {
    drive_->set_durable_writes(config.durable_writes);
    drive_->set_private(config.private_drive);
    if (config.drive_in_memory) drive_->keep_files_in_memory();
    drive_->set_start_file(config.start_file.string());
}

Machine::~Machine() {
    if (installed == this) install_machine(nullptr);
}

Machine& machine() {
    if (installed == nullptr) throw std::logic_error("no machine installed");
    return *installed;
}

void install_machine(Machine* m) {
    installed = m;
    install_pc(m);
    detail::use_read_windows(m != nullptr ? m->drive().read_windows() : nullptr);
}

DateTime local_time_of(std::chrono::system_clock::time_point when) {
    using std::chrono::seconds;
    const std::time_t nearest =
        std::chrono::system_clock::to_time_t(std::chrono::round<seconds>(when));
    std::tm t{};
    ::localtime_r(&nearest, &t);
    return DateTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

DateTime host_local_time() {
    return local_time_of(std::chrono::system_clock::now());
}

}  // namespace platform
