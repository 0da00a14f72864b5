// The fuzz targets' PC: temporary drive, headless host, installed machine.
#include "tests/fuzz/support/fuzz_pc.hpp"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <system_error>

#include "platform/dos/dos.hpp"
#include "platform/dos/machine.hpp"
#include "platform/host/headless_host.hpp"
#include "platform/pc/screen.hpp"
#include "state/program_state.hpp"

namespace fuzzing {

namespace fs = std::filesystem;

namespace {

fs::path temporary_root() {
    std::error_code ec;
    const fs::path base =
        fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path root = base / ("vgapal-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(root, ec);
    fs::create_directories(root);
    return root;
}

// The host and machine live as long as the process; the drive is removed when it ends.
struct Hardware {
    std::unique_ptr<platform::HeadlessHost> host;
    std::unique_ptr<platform::Machine> machine;
    fs::path root;
    ~Hardware() {
        platform::install_machine(nullptr);
        machine.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Hardware& hardware() {
    static Hardware h;
    return h;
}

}  // namespace

FuzzPc& FuzzPc::get() {
    static FuzzPc pc;
    return pc;
}

FuzzPc::FuzzPc() : root_(temporary_root()) {
    Hardware& h = hardware();
    h.root = root_;
    h.host = std::make_unique<platform::HeadlessHost>(std::vector<platform::ScriptStep>{}, root_);
    platform::MachineConfig config;
    config.drive_root = root_;
    config.start_dir = root_;
    config.printer.target = (root_ / "printer.out").string();
    h.machine = std::make_unique<platform::Machine>(*h.host, config);
    platform::install_machine(h.machine.get());
}

void FuzzPc::begin_input() {
    platform::set_fault_plan(platform::FaultPlan{});
    platform::close_all_files();
    state::reset_state();
    platform::set_screen_mode(0);
}

void FuzzPc::write_file(const std::string& name, std::span<const std::uint8_t> bytes) const {
    std::ofstream out(root_ / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void close_everything() {
    platform::discard_open_files();
}

bool pcx_lines_at_most(std::span<const std::uint8_t> picture, int limit) {
    if (picture.size() < 68) return true;
    const int planes = picture[65];
    const auto per_plane = static_cast<std::int16_t>(picture[66] | (picture[67] << 8));
    // As the reader computes it: a 16-bit product.
    return static_cast<std::int16_t>(planes * per_plane) <= limit;
}

}  // namespace fuzzing
