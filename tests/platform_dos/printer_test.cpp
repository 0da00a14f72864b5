// The printer's targets: a new file per printout, a file appended to, a command fed on its
// standard input, and the errors of each; and the machine object's own rules.
#include "platform/dos/printer.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/dos/dos.hpp"
#include "platform/dos/machine.hpp"
#include "platform/host/headless_host.hpp"
#include "tests/platform_dos/dos_test_helpers.hpp"
#include "tests/support/scoped_variable.hpp"
#include "tests/support/test_pc.hpp"
#include "tests/support/time_limit.hpp"

namespace {

namespace fs = std::filesystem;
using dos_test::error_of;
using platform::ErrorCode;
using testing_support::read_host_file;
using testing_support::TestPc;

// Sends printouts to the different kinds of target and compares the bytes that arrive. A job is
// started from a PrinterSetting, written to and closed, and an error may come from any of the
// three steps, so failing cases wrap the whole sequence in error_of. One test takes the longer
// way, through a file number opened on LPT1:. The last two tests turn to the machine object, which
// exists for the platform functions only while it is installed.
std::vector<std::uint8_t> bytes_of(const std::string& s) {
    return {s.begin(), s.end()};
}

// Runs one complete job. The close belongs to it, because a command's failure may show only when
// its input ends.
void print(const std::string& target, const std::string& text) {
    platform::PrinterSetting setting;
    setting.target = target;
    auto job = platform::start_printer_job(setting);
    const auto bytes = bytes_of(text);
    job->write(bytes);
    job->close();
}

TEST(Printer, DefaultPrintoutsNeverOverwriteEachOther) {
    TestPc pc;
    // Points the data folder into the temporary root for the length of the test, so the printouts
    // do not land in the user's own.
    const testing_support::ScopedVariable data_home("XDG_DATA_HOME", (pc.root / "data").string());
    EXPECT_EQ(platform::default_printout_folder(), pc.root / "data" / "vgapal" / "printouts");
    print({}, "first\f");
    print({}, "second\f");
    print({}, "third\f");
    std::vector<std::string> contents;
    for (const auto& e : fs::directory_iterator(platform::default_printout_folder())) {
        const std::string name = e.path().filename().string();
        // The part between prefix and ending is left open; that three files are found shows that
        // it differs between printouts made right after one another.
        EXPECT_EQ(name.rfind("printout-", 0), 0u) << name;
        EXPECT_EQ(name.substr(name.size() - 4), ".txt") << name;
        const auto b = read_host_file(e.path());
        contents.emplace_back(b.begin(), b.end());
    }
    // A directory iterator promises no order, so the contents are sorted; the three texts are
    // chosen to sort in the order of printing.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first\f", "second\f", "third\f"}));
}

TEST(Printer, PathTargetIsAppendedTo) {
    TestPc pc;
    const fs::path out = pc.root / "printer.out";
    print({out.string()}, "one\r\n");
    print({out.string()}, "two\f");
    EXPECT_EQ(read_host_file(out), bytes_of("one\r\ntwo\f"));
    // The file is created when needed, but its folder is not.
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
    // tee receives relative names below, so the working directory moves to the temporary root and
    // is put back before the checks.
    fs::current_path(pc.root);
    print({"|tee $(echo b)"}, "x");
    fs::current_path(cwd);
    // A shell would replace $(echo b) by b, and tee would write a file of that name. Split at the
    // space, the line gives tee the two names "$(echo" and "b)".
    EXPECT_FALSE(fs::exists(pc.root / "b")) << "a shell ran the line";
    EXPECT_EQ(read_host_file(pc.root / "$(echo"), bytes_of("x"));
}

TEST(Printer, FailingCommandsAreDeviceErrors) {
    // The cases are a command that exits with failure, one that cannot be found, a bar with no
    // command, and one that stops reading after a byte. The megabyte matters to the last: it is
    // more than a pipe holds, so the writing meets the closed end.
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
    // Written text waits until the close, so an unfinished printout leaves no file.
    EXPECT_FALSE(fs::exists(pc.root / "printer.out"));
    EXPECT_EQ(error_of([&] { platform::read_byte(f); }), ErrorCode::BadFileMode);
    platform::close_file(f);
    EXPECT_EQ(read_host_file(pc.root / "printer.out"), bytes_of("Palette for C:\\HILL.PRC\r\n"));
}

// A printer that does not take the printout cannot freeze the program: a command that does not
// finish, or does not read, and a FIFO without a reader give "Device timeout" at the time limit
// (shortened here), and the host is pumped meanwhile.
TEST(Printer, ATargetThatDoesNotTakeThePrintoutTimesOut) {
    TestPc pc;
    const fs::path fifo = pc.root / "printer.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string target;
        std::size_t bytes;
    };
    // The sizes decide where a job gets stuck: 100 bytes fit into a pipe's buffer, 1 << 20 do not.
    const std::vector<Case> cases = {
        {"|sleep 1000", 100},      // takes it all, never finishes
        {"|sleep 1000", 1 << 20},  // never reads
        {fifo.string(), 100},      // nobody reads the FIFO
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target + " " + std::to_string(c.bytes));
        platform::PrinterSetting setting;
        setting.target = c.target;
        setting.time_limit = std::chrono::milliseconds(300);
        int pumped = 0;
        // Counts the calls made during the wait. The job is local to the callable below and so
        // ends before the counter it refers to.
        setting.while_waiting = [&] { ++pumped; };
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(error_of([&] {
                      auto job = platform::start_printer_job(setting);
                      job->write(bytes_of(std::string(c.bytes, 'x')));
                      job->close();
                  }),
                  ErrorCode::DeviceTimeout);
        // Well above the limit of 300 ms but far below the 1000 seconds of the sleep, so waiting
        // for the command to end would fail here.
        EXPECT_LT(std::chrono::steady_clock::now() - start,
                  testing_support::time_limit(std::chrono::seconds(5)));
        EXPECT_GT(pumped, 0);
    }
}

TEST(Printer, AFifoWithAReaderGetsThePrintout) {
    TestPc pc;
    const fs::path fifo = pc.root / "printer.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // Runs on a thread of its own because each end of a FIFO waits for the other to open. It reads
    // until the writer closes, so it finishes only after the job has let go of the FIFO.
    std::thread reader([&] {
        std::ifstream in(fifo, std::ios::binary);
        received.assign(std::istreambuf_iterator<char>(in), {});
    });
    platform::PrinterSetting setting;
    setting.target = fifo.string();
    auto job = platform::start_printer_job(setting);
    job->write(bytes_of("table\f"));
    job->close();
    // The join must come before the comparison, as the other thread writes to received until then.
    reader.join();
    EXPECT_EQ(received, "table\f");
}

TEST(MachineObject, RequiresAnInstalledMachine) {
    // Clears any machine first, so the result does not depend on which tests ran before.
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
    // The drive begins at the folder "a" and the start directory is its parent, so no path on C:
    // could name it.
    config.drive_root = pc.start_dir;
    config.start_dir = pc.root;
    EXPECT_THROW(platform::Machine(host, config), std::invalid_argument);
}

}  // namespace
