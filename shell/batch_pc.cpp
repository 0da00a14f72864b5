// The batch commands' headless PC over a temporary drive.
#include "shell/batch_pc.hpp"

#include "platform/dos.hpp"
#include "platform/headless_host.hpp"
#include "platform/key_script.hpp"
#include "shell/program_state.hpp"

namespace shell {

namespace fs = std::filesystem;

namespace {
constexpr const char* kPrinterFile = "printer.out";
}  // namespace

BatchPc::BatchPc(const std::string& keys, std::function<platform::DateTime()> clock) {
    const fs::path& root = drive_.path();
    host_ = std::make_unique<platform::HeadlessHost>(platform::parse_key_script(keys), root);
    platform::MachineConfig config;
    config.drive_root = root;
    config.start_dir = root;
    config.printer.target = (printer_.path() / kPrinterFile).string();
    machine_ = std::make_unique<platform::Machine>(*host_, config);
    machine_->clock = std::move(clock);
    platform::install_machine(machine_.get());
    reset_state();
}

BatchPc::~BatchPc() {
    platform::discard_open_files();
    platform::install_machine(nullptr);
}

std::string BatchPc::put_file(const std::string& name, std::span<const std::uint8_t> bytes) {
    platform::write_host_file_atomically(drive_.path() / name, bytes);
    return "C:\\" + name;
}

std::optional<std::vector<std::uint8_t>> BatchPc::take_file(const std::string& dos_path) const {
    if (!platform::file_exists(dos_path)) return std::nullopt;
    return platform::read_whole_host_file(platform::host_path_of(dos_path));
}

std::vector<std::uint8_t> BatchPc::printed() const {
    return platform::read_host_file_if_present(printer_.path() / kPrinterFile)
        .value_or(std::vector<std::uint8_t>{});
}

}  // namespace shell
