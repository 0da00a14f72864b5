// The test PC: temporary drive, headless host, installed machine, fresh program state.
#include "tests/support/test_pc.hpp"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "state/program_state.hpp"

namespace testing_support {

namespace fs = std::filesystem;

// The order matters: the start directory is created before the host and the machine are given it,
// and the state is reset only once the new machine is installed.
TestPc::TestPc(const std::string& script, const std::string& start_subdir) {
    root = temp_.path();
    start_dir = start_subdir.empty() ? root : root / start_subdir;
    fs::create_directories(start_dir);
    host_ = std::make_unique<platform::HeadlessHost>(platform::parse_key_script(script), start_dir);
    platform::MachineConfig config;
    config.drive_root = root;
    config.start_dir = start_dir;
    // The printer writes inside the temporary drive, so its output disappears with the folder.
    config.printer.target = (root / "printer.out").string();
    machine_ = std::make_unique<platform::Machine>(*host_, config);
    machine_->clock = [] { return platform::DateTime{2026, 12, 22, 9, 5, 7}; };
    platform::install_machine(machine_.get());
    state::reset_state();
}

// The installed pointer does not own the machine, so it is withdrawn before the machine is
// destroyed. The machine in turn goes before the host it was built on, and the folder goes last.
TestPc::~TestPc() {
    platform::install_machine(nullptr);
    machine_.reset();
}

void TestPc::write_file(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
    // The path may name folders that do not exist yet; they are created first because opening a
    // stream does not make them.
    fs::path p = start_dir / relative;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void TestPc::write_text(const std::string& relative, const std::string& text) const {
    write_file(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void TestPc::write_on_drive(const std::string& relative, const std::string& text) const {
    const fs::path p = root / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

std::vector<std::uint8_t> read_host_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Unlike a failed expectation, the exception ends the calling test at once, so a missing file
    // is not mistaken for an empty one.
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::uint8_t> TestPc::read_file(const std::string& relative) const {
    return read_host_file(start_dir / relative);
}

std::string TestPc::read_text(const std::string& relative) const {
    auto bytes = read_file(relative);
    return std::string(bytes.begin(), bytes.end());
}

bool TestPc::exists(const std::string& relative) const {
    return fs::exists(start_dir / relative);
}

}  // namespace testing_support
