// The batch commands' headless PC over a drive kept in memory.
#include "cli/batch_pc.hpp"

#include <mutex>

#include "platform/dos/dos.hpp"
#include "platform/dos/dos_drive.hpp"
#include "platform/dos/dos_names.hpp"
#include "platform/dos/memory_area.hpp"
#include "platform/host/headless_host.hpp"
#include "platform/host/key_script.hpp"
#include "state/program_state.hpp"

namespace cli {

namespace fs = std::filesystem;

namespace {
constexpr const char* kPrinterFile = "printer.out";

// The temporary folders of PCs made and dropped on several threads at once come and go one at a
// time.
std::mutex& folders_mutex() {
    static std::mutex mutex;
    return mutex;
}

// The name of a file of drive C:'s one directory, as the drive keeps it.
std::string name_on_drive(const std::string& dos_path) {
    // "C:\pic.dzv", "C:pic.dzv" and "pic.dzv" all become "PIC.DZV". Only drive C: and one leading
    // backslash are removed.
    std::string_view name = dos_path;
    if (name.size() >= 3 && (name[0] == 'C' || name[0] == 'c') && name[1] == ':')
        name.remove_prefix(2);
    if (!name.empty() && name.front() == '\\') name.remove_prefix(1);
    return platform::dos_upper(name);
}
}  // namespace

// The machine's host: a headless host whose key script a restart replaces.
class BatchPc::ScriptHost : public platform::Host {
  public:
    explicit ScriptHost(fs::path output_dir) : output_dir_(std::move(output_dir)) {}

    // Must run before any other call, as `keys_` is null until then. The machine refers to this
    // outer object, so the inner host can be exchanged beneath it; settings given to the old one,
    // such as set_close_acts_as_esc, go with it.
    void load(const std::string& keys) {
        keys_ =
            std::make_unique<platform::HeadlessHost>(platform::parse_key_script(keys), output_dir_);
    }
    void wait(platform::Vga& vga, platform::Keyboard& keyboard,
              std::optional<std::uint64_t> deadline_tick) override {
        keys_->wait(vga, keyboard, deadline_tick);
    }
    void pump(platform::Vga& vga, platform::Keyboard& keyboard) override {
        keys_->pump(vga, keyboard);
    }
    std::uint64_t ticks() override { return keys_->ticks(); }
    void set_close_acts_as_esc(bool on) override { keys_->set_close_acts_as_esc(on); }

  private:
    fs::path output_dir_;
    std::unique_ptr<platform::HeadlessHost> keys_;
};

BatchPc::BatchPc(const std::string& keys, std::function<platform::DateTime()> clock) {
    {
        const std::lock_guard lock(folders_mutex());
        printer_ = std::make_unique<platform::TemporaryDirectory>();
    }
    const fs::path& root = printer_->path();  // no file of drive C: is on the host
    host_ = std::make_unique<ScriptHost>(root);
    host_->load(keys);
    platform::MachineConfig config;
    config.drive_root = root;
    config.start_dir = root;
    config.printer.target = (root / kPrinterFile).string();
    config.durable_writes = false;  // the drive is private and thrown away
    config.private_drive = true;
    config.drive_in_memory = true;
    machine_ = std::make_unique<platform::Machine>(*host_, config);
    // No screen shows the PC: its procedures draw nothing.
    machine_->vga.set_shown(false);
    machine_->clock = std::move(clock);
    platform::install_machine(machine_.get());
    state::reset_state();
}

BatchPc::~BatchPc() {
    machine_->drive().discard_open_files();
    machine_.reset();  // no longer installed where it was
    const std::lock_guard lock(folders_mutex());
    printer_.reset();
}

void BatchPc::restart(const std::string& keys) {
    platform::install_machine(machine_.get());
    platform::discard_open_files();
    machine_->keyboard.clear();
    host_->load(keys);
    state::reset_state();
}

// The returned path keeps the spelling of `name`, while the drive holds it in capitals; take_file
// converts the path the same way and so finds the file.
std::string BatchPc::put_file(const std::string& name, std::span<const std::uint8_t> bytes) {
    machine_->drive().memory()->put(name_on_drive(name), bytes);
    return "C:\\" + name;
}

std::string BatchPc::put_file(const std::string& name, std::vector<std::uint8_t>&& bytes) {
    machine_->drive().memory()->put(name_on_drive(name), std::move(bytes));
    return "C:\\" + name;
}

std::optional<std::vector<std::uint8_t>> BatchPc::take_file(const std::string& dos_path) {
    return machine_->drive().memory()->take_out(name_on_drive(dos_path));
}

// The test makes a missing file no error.
void BatchPc::remove_file(const std::string& dos_path) {
    if (platform::file_exists(dos_path)) platform::delete_file(dos_path);
}

std::vector<std::uint8_t> BatchPc::printed() const {
    return platform::read_host_file_if_present(printer_->path() / kPrinterFile)
        .value_or(std::vector<std::uint8_t>{});
}

}  // namespace cli
