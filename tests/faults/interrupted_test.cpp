// The program ended from outside in the middle of its work: kill -9 during a batch of 2,000
// pictures and during a palette save, SIGTERM (SIGINT, SIGHUP, SIGQUIT) during a batch, and the
// file size limit (ulimit -f) reached while it writes. Nothing of the program's is left in
// the user's folder, every file there is whole (old or new), SIGTERM removes the program's own
// folders, and the next start removes those that a kill -9 left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "interchange/pcx_writer.hpp"
#include "tests/faults/fault_support.hpp"
#include "tests/support/temp_directory.hpp"

namespace {

namespace fs = std::filesystem;
using fault_support::pattern;
using fault_support::program_temporaries;
using fault_support::ProgramRun;
using fault_support::read_bytes;
using fault_support::write_bytes;
using testing_support::TempDirectory;

constexpr int kPictures = 2000;

// A folder of 2,000 pictures (or `how_many`), a private temporary folder and cache folder, and the
// DZV one picture gives.
struct Batch {
    TempDirectory dir{"vgapal-batch-kill"};
    fs::path pictures = dir.path() / "pictures";
    fs::path tmp = dir.path() / "tmp";
    fs::path cache = dir.path() / "cache";
    std::vector<std::string> env{"TMPDIR=" + tmp.string(),
                                 "XDG_RUNTIME_DIR=", "XDG_CACHE_HOME=" + cache.string()};
    // The faults of the batch's process (a file system without unnamed files), if any.
    std::vector<fault_support::SyscallFault> faults;
    std::vector<std::string> args{"import"};
    std::vector<std::uint8_t> picture = interchange::encode_export_pcx(
        std::vector<std::uint8_t>(1200 * 47, 7), std::vector<std::uint8_t>(768, 9));
    std::vector<std::uint8_t> dzv;
    int count;  // pictures in the batch

    explicit Batch(int how_many = kPictures) : count(how_many) {
        fs::create_directories(pictures);
        fs::create_directories(tmp);
        fs::create_directories(cache);
        write_bytes(dir.path() / "one.pcx", picture);
        fault_support::run_vgapal({"import", "one.pcx"}, dir.path(), env);
        dzv = read_bytes(dir.path() / "one.dzv");
        for (int i = 0; i < count; ++i) {
            const std::string name = "p" + std::to_string(i) + ".pcx";
            write_bytes(pictures / name, picture);
            args.push_back(name);
        }
    }
    // Waits until the program has placed its first DZVs (the first of its syncs), then a
    // little more: it is in the middle of the batch, with files staged and its folder in use.
    // One that has ended already (it could not start) is not waited for.
    void wait_until_busy(pid_t pid) const {
        const auto placed_some = [&] {
            for (const auto& entry : fs::directory_iterator(pictures)) {
                if (entry.path().extension() == ".dzv") return true;
            }
            return false;
        };
        const auto ended = [&] {
            siginfo_t info{};
            return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) ==
                       0 &&
                   info.si_pid == pid;
        };
        for (int i = 0; i < 20000 && !placed_some() && !ended(); ++i)
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        std::mt19937 random(static_cast<unsigned>(pid));
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 20));
    }
    // Starts the batch, sends `signal_number` while it is busy and checks what it left in the
    // pictures folder: after a signal the program catches, at once; after a kill, once the next
    // run has started (the program cannot clear up after its own kill).
    ProgramRun interrupt(int signal_number) const {
        // Built here: the child, a copy of this process, may only make system calls.
        const fault_support::SyscallFilter filter = fault_support::syscall_filter(faults);
        std::function<void()> in_child;
        if (!faults.empty()) {
            in_child = [&filter] {
                if (!fault_support::install_syscall_faults(filter)) ::_exit(kNoFaults);
            };
        }
        const auto started = fault_support::start_vgapal(args, pictures, env, in_child);
        wait_until_busy(started.pid);
        ::kill(started.pid, signal_number);
        const ProgramRun run = fault_support::finish(started);
        EXPECT_NE(run.status, kNoFaults) << "the kernel refused the faults";
        EXPECT_EQ(run.signal, signal_number);
        if (signal_number == SIGKILL) {
            EXPECT_EQ(fault_support::run_vgapal({"info", "one.pcx"}, dir.path(), env).status, 0);
        }
        EXPECT_EQ(check_pictures(), "");
        EXPECT_EQ(program_temporaries(pictures), std::vector<std::string>{});
        return run;
    }
    // "" when the pictures folder holds only the pictures and whole DZVs of them.
    std::string check_pictures() const {
        int dzvs = 0;
        for (const auto& entry : fs::directory_iterator(pictures)) {
            const std::string name = entry.path().filename().string();
            if (name.ends_with(".pcx")) {
                if (read_bytes(entry.path()) != picture) return name + " changed";
            } else if (name.ends_with(".dzv")) {
                if (read_bytes(entry.path()) != dzv) return name + " is not whole";
                ++dzvs;
            } else {
                return "left behind: " + name;
            }
        }
        return dzvs < count ? "" : "the batch ended before it was stopped";
    }
    // The DZVs an interrupted batch placed, so that the next one starts afresh.
    void remove_outputs() const {
        for (const auto& entry : fs::directory_iterator(pictures)) {
            if (entry.path().extension() == ".dzv") fs::remove(entry.path());
        }
    }
    // The status of a batch whose process could not install its faults.
    static constexpr int kNoFaults = 125;
};

TEST(Interrupted, KillDuringABatchLeavesWholeFilesAndTheNextStartClearsUp) {
    Batch b;
    ASSERT_FALSE(b.dzv.empty());
    // The killed program's private folder is left (nothing could run), and gone after the next
    // start.
    const auto started = fault_support::start_vgapal(b.args, b.pictures, b.env);
    b.wait_until_busy(started.pid);
    ::kill(started.pid, SIGKILL);
    fault_support::finish(started);
    EXPECT_FALSE(program_temporaries(b.tmp).empty());
    EXPECT_EQ(b.check_pictures(), "");
    EXPECT_EQ(fault_support::run_vgapal({"info", "one.pcx"}, b.dir.path(), b.env).status, 0);
    EXPECT_EQ(program_temporaries(b.tmp), std::vector<std::string>{});
    EXPECT_EQ(program_temporaries(b.pictures), std::vector<std::string>{});
}

TEST(Interrupted, KillWhileABatchReplacesItsOutputsLeavesEachOldOrNewAndTheNextStartClearsUp) {
    // The outputs are there already: each new one is renamed over its old one through a name of
    // its own, which a group of them records in the journal before any of them is made.
    Batch b(600);
    const std::vector<std::uint8_t> old(100, 0x42);
    const auto dzv_of = [&](int i) { return b.pictures / ("p" + std::to_string(i) + ".dzv"); };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        for (int i = 0; i < b.count; ++i) write_bytes(dzv_of(i), old);
        const auto started = fault_support::start_vgapal(b.args, b.pictures, b.env);
        // Killed once it has replaced some: in the middle of placing its groups.
        const auto replaced_some = [&] {
            for (int i = 0; i < b.count; ++i) {
                std::error_code ec;
                if (fs::file_size(dzv_of(i), ec) != old.size()) return true;
            }
            return false;
        };
        for (int i = 0; i < 20000 && !replaced_some(); ++i)
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        std::this_thread::sleep_for(std::chrono::milliseconds(round * 5));
        ::kill(started.pid, SIGKILL);
        fault_support::finish(started);
        EXPECT_EQ(fault_support::run_vgapal({"info", "one.pcx"}, b.dir.path(), b.env).status, 0);
        EXPECT_EQ(program_temporaries(b.pictures), std::vector<std::string>{});
        int replaced = 0;
        for (int i = 0; i < b.count; ++i) {
            const auto bytes = read_bytes(dzv_of(i));
            EXPECT_TRUE(bytes == old || bytes == b.dzv) << dzv_of(i);
            replaced += bytes == b.dzv;
        }
        EXPECT_GT(replaced, 0);
    }
}

// Batches interrupted one after the other by signals. SIGTERM, SIGINT and SIGHUP remove every
// temporary at once. On a file system without unnamed temporary files every staged file has a
// hidden name until it is placed: a kill leaves up to a batch of them, and the next start
// removes them all.
struct Interruptions {
    const char* name;
    int pictures;
    bool without_unnamed_files;
    std::vector<int> signals;
};

void PrintTo(const Interruptions& interruptions, std::ostream* out) {
    *out << interruptions.name;
}

class SignalledBatch : public testing::TestWithParam<Interruptions> {};

TEST_P(SignalledBatch, LeavesNoTemporary) {
    Batch b(GetParam().pictures);
    if (GetParam().without_unnamed_files) b.faults = fault_support::without_unnamed_files();
    for (const int signal_number : GetParam().signals) {
        SCOPED_TRACE(signal_number);
        b.interrupt(signal_number);
        EXPECT_EQ(program_temporaries(b.tmp), std::vector<std::string>{});
        b.remove_outputs();
    }
}

// 600 pictures are more than one sync's worth of staged files.
INSTANTIATE_TEST_SUITE_P(
    Interrupted, SignalledBatch,
    testing::Values(
        Interruptions{"Termination", kPictures, false, {SIGTERM, SIGINT, SIGHUP, SIGQUIT}},
        Interruptions{"TerminationWithoutUnnamedFiles",
                      600,
                      true,
                      {SIGTERM, SIGINT, SIGHUP, SIGTERM, SIGINT, SIGHUP}},
        Interruptions{"KillWithoutUnnamedFiles", 600, true, {SIGKILL, SIGKILL, SIGKILL}}),
    [](const testing::TestParamInfo<Interruptions>& info) { return info.param.name; });

// A palette put of a large file killed while it copies the bytes in front: the file is the old
// one or the new one, whole, and nothing else is there.
TEST(Interrupted, KillDuringASaveLeavesTheOldFileWhole) {
    TempDirectory dir{"vgapal-save-kill"};
    TempDirectory cache{"vgapal-save-kill-cache"};
    constexpr std::size_t kSize = 192u << 20;
    std::vector<std::uint8_t> old = pattern(kSize, 3);
    write_bytes(dir.path() / "big.prc", old);
    std::ofstream(dir.path() / "grey.gpl") << "GIMP Palette\nName: grey\n#\n  8   8   8\tgrey\n";
    auto updated = old;
    updated[kSize - 768] = updated[kSize - 767] = updated[kSize - 766] = 2;
    std::mt19937 random(7);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto started = fault_support::start_vgapal(
            {"palette", "put", "big.prc", "--from", "grey.gpl"}, dir.path(),
            {"TMPDIR=" + dir.path().string(), "XDG_CACHE_HOME=" + cache.path().string()});
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + random() % 60));
        ::kill(started.pid, SIGKILL);
        fault_support::finish(started);
        const auto now = read_bytes(dir.path() / "big.prc");
        EXPECT_TRUE(now == old || now == updated) << "attempt " << attempt;
        EXPECT_EQ(fault_support::entry_names(dir.path()),
                  (std::vector<std::string>{"big.prc", "grey.gpl"}));
        write_bytes(dir.path() / "big.prc", old);
    }
}

// Under a file size limit (ulimit -f) an output larger than the limit, over a file of one name
// and over a hard-linked one (changed in place), fails as a full disk does: a message, status 1,
// the old file whole and nothing left; never the end of the run by SIGXFSZ.
TEST(Interrupted, TheFileSizeLimitFailsTheWriteAndKeepsTheOldFile) {
    fault_support::UserFolder u;
    const auto old = pattern(3000, 5);
    write_bytes(u.path / "out.pcx", old);
    write_bytes(u.path / "linked.pcx", old);
    std::filesystem::create_hard_link(u.path / "linked.pcx", u.path / "alias.pcx");
    constexpr rlim_t kLimit = 20000;  // the picture is about 57 KB
    for (const char* out : {"out.pcx", "linked.pcx"}) {
        SCOPED_TRACE(out);
        const auto run = fault_support::run_vgapal({"export", "hills.prc", "-o", out}, u.path,
                                                   u.env, std::chrono::seconds(60), [] {
                                                       const struct rlimit limit { kLimit, kLimit };
                                                       ::setrlimit(RLIMIT_FSIZE, &limit);
                                                   });
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.errors.find("File too large"), std::string::npos) << run.errors;
        EXPECT_EQ(read_bytes(u.path / out), old);
        EXPECT_EQ(program_temporaries(u.path), std::vector<std::string>{});
    }
    EXPECT_EQ(read_bytes(u.path / "alias.pcx"), old);
    const auto run =
        fault_support::run_vgapal({"export", "hills.prc", "-o", "out.pcx"}, u.path, u.env);
    EXPECT_EQ(run.status, 0) << run.errors;
}

}  // namespace
