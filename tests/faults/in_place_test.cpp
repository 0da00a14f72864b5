// Files that cannot be replaced by a new file and are changed in place instead: a file with
// several hard links, a writable file in a folder the user may not write. An I/O error, a signal
// or a kill while one changes leaves it whole (old or new), a kill is put right by the next run,
// and nothing of the program's is left behind; in a folder the user may not write, the editor's
// saves succeed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ios>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "files/descriptions.hpp"
#include "files/palette_file.hpp"
#include "platform/dos/host_files_in_place.hpp"
#include "shell/main_menu.hpp"
#include "state/program_state.hpp"
#include "tests/faults/fault_support.hpp"
#include "tests/support/test_pc.hpp"

namespace {

namespace fs = std::filesystem;
using fault_support::entry_names;
using fault_support::error_of;
using fault_support::pattern;
using fault_support::program_temporaries;
using fault_support::read_bytes;
using fault_support::run_command_in;
using fault_support::UserFolder;
using fault_support::write_bytes;
using testing_support::TestPc;

// The files of the program's in the recovery folder: backups and the staged files of changes in
// place (the journal of a live process aside).
std::vector<std::string> recovery_leftovers(const fs::path& cache) {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(cache, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.rfind("vgapal-journal-", 0) != 0) found.push_back(name);
    }
    return found;
}

// "" when `file` and `link` are still one file of two names holding `a` or `b`.
std::string whole_and_linked(const fs::path& file, const fs::path& link,
                             const std::vector<std::uint8_t>& a,
                             const std::vector<std::uint8_t>& b) {
    struct stat one {
    }, other{};
    if (::stat(file.c_str(), &one) != 0 || ::stat(link.c_str(), &other) != 0) return "gone";
    if (one.st_ino != other.st_ino || one.st_nlink != 2) return file.string() + ": link broken";
    const auto now = read_bytes(file);
    if (now != a && now != b)
        return file.string() + ": neither old nor new (" + std::to_string(now.size()) + " bytes)";
    return "";
}

// The palette file `old` with its last 768 bytes set to `palette`.
std::vector<std::uint8_t> with_tail(std::vector<std::uint8_t> old,
                                    const std::vector<std::uint8_t>& palette) {
    std::copy(palette.begin(), palette.end(), old.end() - 768);
    return old;
}

// `file`'s last 768 bytes set to those of `bytes` in place, its links kept.
void write_palette_of(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(static_cast<std::streamoff>(bytes.size() - 768));
    out.write(reinterpret_cast<const char*>(bytes.data() + bytes.size() - 768), 768);
}

// The grey of grey.gpl as palette put writes it into a palette file: entry 0 is (2, 2, 2), the
// other entries as they were.
std::vector<std::uint8_t> grey_put(std::vector<std::uint8_t> old) {
    const std::size_t at = old.size() - 768;
    old[at] = old[at + 1] = old[at + 2] = 2;
    return old;
}

// The disk fails every copy the kernel makes between files. A file of one name is replaced
// without a copy. A hard-linked file that takes one (an export's picture, a description rewrite),
// which was once cut to nothing and then failed, now fails with an I/O error and stays as it was;
// one of which only a palette's 768 bytes change (palette put, the editor's save) takes none and
// changes. Both names stay one file.
TEST(InPlace, AnIoErrorWhileAHardLinkedFileChangesLeavesItWhole) {
    EXPECT_EQ(
        fault_support::run_with_syscall_faults(
            {{SYS_copy_file_range, EIO}},
            [] {
                UserFolder u;
                if (run_command_in(u, {"export", "hills.prc", "-o", "fresh.pcx"}).status != 0)
                    return std::string("an export to a file of one name failed");
                const auto old_picture = pattern(5000, 4);
                write_bytes(u.path / "out.pcx", old_picture);
                fs::create_hard_link(u.path / "out.pcx", u.path / "link.pcx");
                const auto old_palette = read_bytes(u.path / "hills.prc");
                fs::create_hard_link(u.path / "hills.prc", u.path / "alias.prc");
                const auto exported = run_command_in(u, {"export", "hills.prc", "-o", "out.pcx"});
                if (exported.status != 1 ||
                    exported.errors.find("out.pcx: Input/output error") == std::string::npos)
                    return "export: status " + std::to_string(exported.status) + ", " +
                           exported.errors;
                std::string verdict = whole_and_linked(u.path / "out.pcx", u.path / "link.pcx",
                                                       old_picture, old_picture);
                if (!verdict.empty()) return "export: " + verdict;
                const auto put =
                    run_command_in(u, {"palette", "put", "hills.prc", "--from", "grey.gpl"});
                if (put.status != 0) return "palette put: " + put.errors;
                const auto put_palette = grey_put(old_palette);
                verdict = whole_and_linked(u.path / "hills.prc", u.path / "alias.prc", put_palette,
                                           put_palette);
                if (!verdict.empty()) return "palette put: " + verdict;
                if (!program_temporaries(u.path).empty())
                    return "left beside the files: " + program_temporaries(u.path).front();
                if (!recovery_leftovers(u.cache).empty())
                    return "left in the cache: " + recovery_leftovers(u.cache).front();

                // The editor's save and its description rewrite.
                TestPc pc;
                const auto old_prc = pattern(1000, 5);
                pc.write_file("FOO.PRC", old_prc);
                fs::create_hard_link(pc.start_dir / "FOO.PRC", pc.root / "other.prc");
                const std::string old_cdt = "old\r\n";
                pc.write_text("FOO.CDT", old_cdt);
                fs::create_hard_link(pc.start_dir / "FOO.CDT", pc.root / "other.cdt");
                state::palettes().working_palette.fill(9);
                if (const auto error = error_of([] { files::write_palette_file("FOO.PRC"); }))
                    return std::string("save: ") + platform::standard_message(*error);
                const auto saved = with_tail(old_prc, std::vector<std::uint8_t>(768, 9));
                verdict =
                    whole_and_linked(pc.start_dir / "FOO.PRC", pc.root / "other.prc", saved, saved);
                if (!verdict.empty()) return "save: " + verdict;
                state::palettes().description_path = "FOO.CDT";
                state::palettes().colour_descriptions.fill("new");
                const auto error = error_of(files::write_descriptions);
                if (error != platform::ErrorCode::DeviceIoError)
                    return std::string("description rewrite: ") +
                           (error ? platform::standard_message(*error) : "no error");
                verdict = whole_and_linked(pc.start_dir / "FOO.CDT", pc.root / "other.cdt",
                                           {old_cdt.begin(), old_cdt.end()},
                                           {old_cdt.begin(), old_cdt.end()});
                if (!verdict.empty()) return "description rewrite: " + verdict;
                return program_temporaries(pc.root).empty()
                           ? std::string()
                           : "left on the drive: " + program_temporaries(pc.root).front();
            }),
        "");
}

// A file of 1 MiB with a second name, and a process that changes it in place and writes half of
// the new bytes (0xEE). Ended by `signal_number` then, or with `hold`, left holding the change
// (and the file's lock) until end() sends it a signal.
struct HalfChanged {
    UserFolder u;
    fs::path file = u.path / "big.prc";
    fs::path link = u.path / "alias.prc";
    std::vector<std::uint8_t> old = pattern(1u << 20, 6);
    pid_t child = -1;
    int status = 0;

    explicit HalfChanged(int signal_number, bool hold = false) {
        write_bytes(file, old);
        fs::create_hard_link(file, link);
        int ready[2] = {-1, -1};
        if (::pipe(ready) != 0) return;
        child = ::fork();
        if (child == 0) {
            const struct rlimit no_core { 0, 0 };
            ::setrlimit(RLIMIT_CORE, &no_core);
            ::setenv("XDG_CACHE_HOME", u.cache.c_str(), 1);
            const int fd = ::open(file.c_str(), O_RDWR);
            try {
                const std::vector<std::uint8_t> changed(old.size(), 0xEE);
                platform::InPlaceUpdate update(fd, file, 0, platform::NewBytes{changed});
                const std::vector<std::uint8_t> half(old.size() / 2, 0xEE);
                if (::pwrite(fd, half.data(), half.size(), 0) != static_cast<ssize_t>(half.size()))
                    ::_exit(3);
                if (!hold) ::raise(signal_number);
                if (::write(ready[1], "r", 1) != 1) ::_exit(6);
                for (;;) ::pause();
            } catch (...) {
                ::_exit(4);
            }
            ::_exit(5);
        }
        ::close(ready[1]);
        char byte = 0;
        if (hold && ::read(ready[0], &byte, 1) == 1) {
            ::close(ready[0]);
            return;  // changing, and holding the file
        }
        ::close(ready[0]);
        ::waitpid(child, &status, 0);
    }
    void end(int signal_number) {
        ::kill(child, signal_number);
        ::waitpid(child, &status, 0);
    }
};

TEST(InPlace, ASignalWhileAFileChangesPutsTheOldBytesBack) {
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(signal_number);
        HalfChanged h(signal_number);
        ASSERT_TRUE(WIFSIGNALED(h.status)) << "status " << h.status;
        EXPECT_EQ(WTERMSIG(h.status), signal_number);
        EXPECT_EQ(whole_and_linked(h.file, h.link, h.old, h.old), "");
        EXPECT_EQ(program_temporaries(h.u.path), std::vector<std::string>{});
        EXPECT_EQ(recovery_leftovers(h.u.cache), std::vector<std::string>{});
    }
}

// A kill cannot be caught: the backup stays, and the next run of the program puts it back.
TEST(InPlace, AKillWhileAFileChangesIsPutRightByTheNextRun) {
    HalfChanged h(SIGKILL);
    ASSERT_TRUE(WIFSIGNALED(h.status)) << "status " << h.status;
    ASSERT_NE(read_bytes(h.file), h.old);
    EXPECT_EQ(program_temporaries(h.u.path), std::vector<std::string>{});
    EXPECT_EQ(recovery_leftovers(h.u.cache).size(), 1u);  // the backup, in the recovery folder
    const auto run = fault_support::run_vgapal({"--version"}, h.u.path, h.u.env);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(whole_and_linked(h.file, h.link, h.old, h.old), "");
    EXPECT_EQ(program_temporaries(h.u.path), std::vector<std::string>{});
    EXPECT_EQ(recovery_leftovers(h.u.cache), std::vector<std::string>{});
    EXPECT_EQ(entry_names(h.u.cache / "vgapal"), std::vector<std::string>{})
        << "the dead run's journal stays";
}

// A killed change of a file, then the file written anew by another tool that keeps the file (the
// shell's >, or one that writes a byte in place): the next run of any kind keeps the newer bytes,
// says where the old ones are kept, and removes everything else; the run after says nothing.
TEST(InPlace, AKilledChangeNeverPutsOldBytesOverNewerOnes) {
    struct Case {
        const char* what;
        bool truncated;
    };
    for (const Case c : {Case{"written anew from the start", true},
                         Case{"one byte of the changed part written", false}}) {
        SCOPED_TRACE(c.what);
        HalfChanged h(SIGKILL);
        ASSERT_TRUE(WIFSIGNALED(h.status)) << "status " << h.status;
        struct stat before {};
        ::stat(h.file.c_str(), &before);
        std::vector<std::uint8_t> newer = read_bytes(h.file);
        if (c.truncated) {
            newer = pattern(5000, 9);
            std::ofstream(h.file, std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(newer.data()),
                       static_cast<std::streamsize>(newer.size()));
        } else {
            newer[700000] = 1;  // past the half written, where the old bytes still are
            std::fstream out(h.file, std::ios::in | std::ios::out | std::ios::binary);
            out.seekp(700000);
            out.put(1);
        }
        struct stat after {};
        ::stat(h.file.c_str(), &after);
        ASSERT_EQ(after.st_ino, before.st_ino);

        const auto run = fault_support::run_vgapal({"info", "alias.prc"}, h.u.path, h.u.env);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(whole_and_linked(h.file, h.link, newer, newer), "");
        const std::vector<std::string> left = entry_names(h.u.cache / "vgapal");
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left.front().rfind("vgapal-kept-", 0), 0u) << left.front();
        EXPECT_EQ(read_bytes(h.u.cache / "vgapal" / left.front()), h.old);
        EXPECT_NE(run.errors.find("big.prc: was written after a stopped run of vgapal had begun "
                                  "to change it; it is left as it is"),
                  std::string::npos)
            << run.errors;
        EXPECT_NE(run.errors.find(left.front()), std::string::npos) << run.errors;
        EXPECT_EQ(program_temporaries(h.u.path), std::vector<std::string>{});

        const auto again = fault_support::run_vgapal({"--version"}, h.u.path, h.u.env);
        EXPECT_EQ(again.errors, "");
        EXPECT_EQ(read_bytes(h.file), newer);
    }
}

// Two runs change one hard-linked file: while one changes it in place, a palette put waits for
// it, and once the first is stopped (its old bytes put back by its own handler, or after a kill
// by the run that waited), makes its change, reports it, and nothing undoes it afterwards.
TEST(InPlace, TwoRunsTakeTurnsAndNeverUndoAReportedChange) {
    for (const int signal_number : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal_number);
        HalfChanged first(signal_number, true);
        ASSERT_GT(first.child, 0);
        fault_support::write_bytes(
            first.u.path / "grey.gpl",
            {fault_support::kGreyGpl,
             fault_support::kGreyGpl + std::strlen(fault_support::kGreyGpl)});
        const auto second = fault_support::start_vgapal(
            {"palette", "put", "big.prc", "--from", "grey.gpl", "-v"}, first.u.path, first.u.env);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        siginfo_t info{};
        EXPECT_EQ(
            ::waitid(P_PID, static_cast<id_t>(second.pid), &info, WEXITED | WNOHANG | WNOWAIT), 0);
        EXPECT_EQ(info.si_pid, 0) << "the second run did not wait for the first";
        first.end(signal_number);
        const auto put = fault_support::finish(second);
        EXPECT_EQ(put.status, 0) << put.errors;
        // grey.gpl's 8 8 8 comes back from 6 bits as 7 7 7, which the warning says.
        EXPECT_EQ(put.errors,
                  "vgapal palette put: warning: grey.gpl: 3 of its 3 levels lost their low bits "
                  "in 6-bit levels (8-bit levels are divided by 4; palette get widens a 6-bit "
                  "level v back to 4v + 3)\nvgapal palette put: wrote big.prc\n");
        const auto changed = grey_put(first.old);
        EXPECT_EQ(whole_and_linked(first.file, first.link, changed, changed), "");
        const auto later = fault_support::run_vgapal({"--version"}, first.u.path, first.u.env);
        EXPECT_EQ(later.errors, "");
        EXPECT_EQ(whole_and_linked(first.file, first.link, changed, changed), "");
        EXPECT_EQ(recovery_leftovers(first.u.cache), std::vector<std::string>{});
        EXPECT_EQ(program_temporaries(first.u.path), std::vector<std::string>{});
    }
}

// palette put of a large hard-linked file, killed or terminated at some moment: after the next
// run the file is the old one or the new one, whole, both names still one file, and nothing else
// is there.
TEST(InPlace, AKillDuringAPalettePutOfAHardLinkedFileLeavesItWhole) {
    UserFolder u;
    constexpr std::size_t kSize = 64u << 20;
    const std::vector<std::uint8_t> old = pattern(kSize, 3);
    const fs::path file = u.path / "big.prc";
    const fs::path link = u.path / "alias.prc";
    const std::vector<std::string> put{"palette", "put", "big.prc", "--from", "grey.gpl"};
    // How long a palette put takes here without a kill: the kills land anywhere in it.
    write_bytes(file, old);
    fs::create_hard_link(file, link);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(fault_support::run_vgapal(put, u.path, u.env).status, 0);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    const std::vector<std::uint8_t> updated = grey_put(old);
    ASSERT_EQ(whole_and_linked(file, link, updated, updated), "");
    std::mt19937 random(11);
    for (int attempt = 0; attempt < 8; ++attempt) {
        SCOPED_TRACE(attempt);
        // The file is old or new, as checked: they differ in their palettes alone.
        write_palette_of(file, old);
        const auto started = fault_support::start_vgapal(put, u.path, u.env);
        std::this_thread::sleep_for(std::chrono::microseconds(
            random() % static_cast<unsigned>(std::max<std::int64_t>(took.count(), 1))));
        ::kill(started.pid, attempt % 2 == 0 ? SIGKILL : SIGTERM);
        fault_support::finish(started);
        fault_support::run_vgapal({"--version"}, u.path, u.env);
        // Else the next attempt would not start from the old file.
        ASSERT_EQ(whole_and_linked(file, link, old, updated), "");
        EXPECT_EQ(entry_names(u.path), (std::vector<std::string>{"alias.prc", "big.prc", "grey.gpl",
                                                                 "hills.dzv", "hills.prc"}));
        EXPECT_EQ(recovery_leftovers(u.cache), std::vector<std::string>{});
    }
}

// A title file: the menu's picture and palette (any bytes serve).
std::vector<std::uint8_t> title_file() {
    std::vector<std::uint8_t> bytes{0xFD, 0x00, 0xA0, 0x00, 0x00, 0x00, 0xFA};
    bytes.resize(7 + 64000 + 768, 1);
    return bytes;
}

// As an ordinary user in a folder of theirs that they may not write (a shared or system folder),
// with files they may write: the editor saves its palette and its descriptions into those files,
// so no edit is lost; only the palette's 768 bytes change, and the folder holds what it held.
TEST(InPlace, EditsInAFolderThatCannotBeWrittenAreSaved) {
    EXPECT_EQ(
        fault_support::run_unprivileged([] {
            UserFolder u;
            ::setenv("XDG_CACHE_HOME", u.cache.c_str(), 1);
            TestPc pc("Enter Down Down Enter R Ins \"x\" Enter Esc \"y\" Enter Esc", "GAME");
            const auto old_prc = pattern(1000, 7);
            pc.write_file("FOO.PRC", old_prc);
            pc.write_text(
                "FOO.CDT", std::string("sky\r\n") + "grass\r\n" + [] {
                    std::string rest;
                    for (int i = 2; i < 256; ++i) rest += "more\r\n";
                    return rest;
                }());
            pc.write_file("plumek.qz", title_file());
            struct stat before {};
            ::stat((pc.start_dir / "FOO.PRC").c_str(), &before);
            const std::vector<std::string> names = entry_names(pc.start_dir);
            fs::permissions(pc.start_dir, fs::perms::owner_read | fs::perms::owner_exec);

            if (const auto error = error_of(shell::run_program))
                return std::string("the editor ended with ") + platform::standard_message(*error);
            fs::permissions(pc.start_dir, fs::perms::owner_all);
            auto saved = old_prc;
            const std::size_t red = old_prc.size() - 768;  // R: entry 0's red
            saved[red] = static_cast<std::uint8_t>(saved[red] + 1);
            if (pc.read_file("FOO.PRC") != saved) return std::string("the palette was not saved");
            struct stat after {};
            ::stat((pc.start_dir / "FOO.PRC").c_str(), &after);
            if (after.st_ino != before.st_ino) return std::string("a new file, not the old one");
            const std::string cdt = pc.read_text("FOO.CDT");
            if (cdt.rfind("xky", 0) != 0)
                return "the description was not saved: " + cdt.substr(0, 8);
            if (entry_names(pc.start_dir) != names)
                return std::string("the folder's entries changed");
            if (!recovery_leftovers(u.cache).empty())
                return "left in the cache: " + recovery_leftovers(u.cache).front();

            // The commands that write a file of the folder do so too: they write what they write
            // into a folder that may be written.
            if (run_command_in(u, {"export", "hills.prc", "-o", "fresh.pcx"}).status != 0)
                return std::string("no export to compare with");
            const auto picture = read_bytes(u.path / "fresh.pcx");
            const auto palette = read_bytes(u.path / "hills.prc");
            write_bytes(u.path / "hills.pcx", pattern(3000, 8));
            fs::permissions(u.path, fs::perms::owner_read | fs::perms::owner_exec);
            for (const std::vector<std::string>& args :
                 {std::vector<std::string>{"export", "hills.prc", "-o", "hills.pcx"},
                  std::vector<std::string>{"palette", "put", "hills.prc", "--from", "grey.gpl"}}) {
                const auto run = run_command_in(u, args);
                if (run.status != 0) return args.front() + ": " + run.errors;
            }
            if (read_bytes(u.path / "hills.pcx") != picture)
                return std::string("export did not write its picture");
            if (read_bytes(u.path / "hills.prc") != grey_put(palette))
                return std::string("palette put did not write its palette");
            return recovery_leftovers(u.cache).empty()
                       ? std::string()
                       : "left in the cache: " + recovery_leftovers(u.cache).front();
        }),
        "");
}

}  // namespace
