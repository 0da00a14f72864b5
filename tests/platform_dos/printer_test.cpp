// The printer's targets: a new file per printout, a file appended to, a command fed on its
// standard input, and the errors of each; and the machine object's own rules.
#include "platform/dos/printer.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/dos/dos.hpp"
#include "platform/dos/machine.hpp"
#include "platform/host/headless_host.hpp"
#include "tests/platform_dos/dos_test_helpers.hpp"
#include "tests/support/test_pc.hpp"

namespace {

namespace fs = std::filesystem;
using dos_test::error_of;
using platform::ErrorCode;
using testing_support::read_host_file;
using testing_support::TestPc;

std::vector<std::uint8_t> bytes_of(const std::string& s) {
    return {s.begin(), s.end()};
}

void print(const platform::PrinterSetting& setting, const std::string& text) {
    auto job = platform::start_printer_job(setting);
    const auto bytes = bytes_of(text);
    job->write(bytes);
    job->close();
}

TEST(Printer, DefaultPrintoutsNeverOverwriteEachOther) {
    TestPc pc;
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", (pc.root / "data").c_str(), 1);
    EXPECT_EQ(platform::default_printout_folder(), pc.root / "data" / "vgapal" / "printouts");
    print({}, "first\f");
    print({}, "second\f");
    print({}, "third\f");
    std::vector<std::string> contents;
    for (const auto& e : fs::directory_iterator(platform::default_printout_folder())) {
        const std::string name = e.path().filename().string();
        EXPECT_EQ(name.rfind("printout-", 0), 0u) << name;
        EXPECT_EQ(name.substr(name.size() - 4), ".txt") << name;
        const auto b = read_host_file(e.path());
        contents.emplace_back(b.begin(), b.end());
    }
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first\f", "second\f", "third\f"}));
    if (old) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

TEST(Printer, PathTargetIsAppendedTo) {
    TestPc pc;
    const fs::path out = pc.root / "printer.out";
    print({out.string()}, "one\r\n");
    print({out.string()}, "two\f");
    EXPECT_EQ(read_host_file(out), bytes_of("one\r\ntwo\f"));
    EXPECT_EQ(error_of([&] { print({(pc.root / "missing" / "p.out").string()}, "x"); }),
              ErrorCode::PathFileAccessError);
}

TEST(Printer, CommandTargetGetsTheBytesWithoutAShell) {
    TestPc pc;
    const fs::path out = pc.root / "piped.out";
    print({"|tee " + out.string()}, std::string("table\r\n\f", 8));
    EXPECT_EQ(read_host_file(out), bytes_of(std::string("table\r\n\f", 8)));
    // Shell syntax is nothing but arguments: tee writes to a file named "$(echo".
    const fs::path cwd = fs::current_path();
    fs::current_path(pc.root);
    print({"|tee $(echo b)"}, "x");
    fs::current_path(cwd);
    EXPECT_FALSE(fs::exists(pc.root / "b")) << "a shell ran the line";
    EXPECT_EQ(read_host_file(pc.root / "$(echo"), bytes_of("x"));
}

TEST(Printer, FailingCommandsAreDeviceErrors) {
    for (const char* target : {"|false", "|no-such-command-for-vgapal", "|", "|head -c 1"}) {
        EXPECT_EQ(error_of([&] { print({target}, std::string(1 << 20, 'x')); }),
                  ErrorCode::DeviceIoError)
            << target;
    }
}

TEST(Printer, Lpt1DeliversOnClose) {
    TestPc pc;
    const platform::FileNumber f = platform::free_file_number();
    platform::open_device("LPT1:", f);
    platform::write_text(f, "Palette for C:\\HILL.PRC\r\n");
    EXPECT_FALSE(fs::exists(pc.root / "printer.out"));
    EXPECT_EQ(error_of([&] { platform::read_byte(f); }), ErrorCode::BadFileMode);
    platform::close_file(f);
    EXPECT_EQ(read_host_file(pc.root / "printer.out"), bytes_of("Palette for C:\\HILL.PRC\r\n"));
}

TEST(MachineObject, RequiresAnInstalledMachine) {
    platform::install_machine(nullptr);
    EXPECT_THROW(platform::machine(), std::logic_error);
    {
        TestPc pc;
        EXPECT_EQ(&platform::machine(), &pc.machine());
    }
    EXPECT_THROW(platform::machine(), std::logic_error);  // gone with its machine
}

TEST(MachineObject, StartDirectoryMustLieInsideTheDrive) {
    TestPc pc("", "a");
    platform::HeadlessHost host({}, pc.root);
    platform::MachineConfig config;
    config.drive_root = pc.start_dir;
    config.start_dir = pc.root;
    EXPECT_THROW(platform::Machine(host, config), std::invalid_argument);
}

}  // namespace
