// What the built program loads and reads: batch and headless runs map no SDL library (the window
// module and SDL are loaded only when a window is to open), no run reads a font file (the glyphs
// are built in), and a batch lists its directory a few times, not once a file. The dynamic loader's
// own report (LD_DEBUG=files) lists every object it maps, those loaded on demand included.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/temp_directory.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kBuildDir = VGAPAL_BINARY_DIR;

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Outcome {
    int status = -1;
    std::string loader;  // the dynamic loader's report and the program's standard error
};

class LoadedFiles : public testing::Test {
  protected:
    testing_support::TempDirectory temp_{"vgapal-loaded"};
    fs::path dir_ = temp_.path();

    // Runs `command` (a shell line, in the demo workspace copy) with the loader's report on.
    Outcome run(const std::string& command, const std::string& environment = "") {
        const fs::path report = dir_ / "report.txt";
        const std::string line = "cd '" + (dir_ / "drive").string() + "' && env -u DISPLAY -u " +
                                 "WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 LD_DEBUG=files " +
                                 environment + " " + command + " >/dev/null 2>'" + report.string() +
                                 "' </dev/null";
        const int raw = std::system(line.c_str());
        return Outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_text(report)};
    }

    void SetUp() override {
        fs::copy(kBuildDir / "test-demo", dir_ / "drive", fs::copy_options::recursive);
        std::ofstream(dir_ / "esc.keys") << "Enter Esc Down Down Down Enter\n";
    }
};

std::string binary() {
    return "'" + (kBuildDir / "vgapal").string() + "'";
}

bool maps_sdl(const std::string& report) {
    return report.find("libSDL2") != std::string::npos ||
           report.find("vgapal-window.so") != std::string::npos;
}

TEST_F(LoadedFiles, BatchAndHeadlessRunsMapNoSdl) {
    const std::string keys = (dir_ / "esc.keys").string();
    const std::string runs[] = {
        binary() + " --headless --keys '" + keys + "'",
        binary() + " import hills.pcx -o '" + (dir_ / "out.dzv").string() + "'",
        binary() + " export hills.prc -o '" + (dir_ / "out.pcx").string() + "'",
        binary() + " --version",
    };
    for (const std::string& command : runs) {
        const Outcome r = run(command);
        EXPECT_EQ(r.status, 0) << command << "\n" << r.loader.substr(0, 2000);
        EXPECT_NE(r.loader.find("file=libc.so"), std::string::npos) << "no loader report";
        EXPECT_FALSE(maps_sdl(r.loader)) << command;
    }
    EXPECT_TRUE(fs::exists(dir_ / "out.dzv"));
    EXPECT_TRUE(fs::exists(dir_ / "out.pcx"));
}

TEST_F(LoadedFiles, AWindowLoadsTheModuleAndSdlOnDemand) {
    // No display to open the window on: the module and SDL are loaded, and the program says so.
    // (What the display libraries keep when they fail is theirs: no leak check in a sanitizer
    // build.)
    const std::string no_leak_check = "ASAN_OPTIONS=detect_leaks=0";
    const Outcome built = run(binary(), no_leak_check);
    EXPECT_EQ(built.status, 1);
    EXPECT_NE(built.loader.find("vgapal-window.so"), std::string::npos) << built.loader;
    EXPECT_NE(built.loader.find("libSDL2"), std::string::npos);
    EXPECT_NE(built.loader.find("no display to open a window on"), std::string::npos);

    // The installed program finds the module in its own library folder.
    const fs::path prefix = dir_ / "prefix";
    const std::string install = "cmake --install '" + kBuildDir.string() + "' --prefix '" +
                                prefix.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0);
    const Outcome installed = run("'" + (prefix / "bin" / "vgapal").string() + "'", no_leak_check);
    EXPECT_EQ(installed.status, 1);
    EXPECT_NE(installed.loader.find((prefix / "lib" / "vgapal" / "vgapal-window.so").string()),
              std::string::npos)
        << installed.loader;
}

TEST_F(LoadedFiles, NoRunReadsAFontFile) {
    if (std::system("command -v strace >/dev/null 2>&1") != 0) GTEST_SKIP() << "no strace";
    const fs::path trace = dir_ / "trace.txt";
    // The leak check of a sanitizer build does not work under a tracer.
    const Outcome r = run("strace -f -e trace=open,openat -o '" + trace.string() + "' " + binary() +
                              " --headless --keys '" + (dir_ / "esc.keys").string() + "'",
                          "ASAN_OPTIONS=detect_leaks=0");
    ASSERT_EQ(r.status, 0) << r.loader.substr(0, 2000);
    const std::string opened = read_text(trace);
    EXPECT_NE(opened.find("plumek.qz"), std::string::npos) << "the trace saw no file opened";
    EXPECT_EQ(opened.find("consolefonts"), std::string::npos);
    EXPECT_EQ(opened.find(".psf"), std::string::npos);
}

// The number of directory reads in a trace.
std::size_t directory_reads(const std::string& trace) {
    std::size_t count = 0;
    for (std::size_t at = trace.find("getdents64("); at != std::string::npos;
         at = trace.find("getdents64(", at + 1))
        ++count;
    return count;
}

TEST_F(LoadedFiles, ABatchListsItsDirectoryAFewTimesNotOnceAFile) {
    if (std::system("command -v strace >/dev/null 2>&1") != 0) GTEST_SKIP() << "no strace";
    constexpr int kFiles = 300;
    std::string pictures, palettes;
    for (int i = 0; i < kFiles; ++i) {
        const std::string stem = "B" + std::to_string(1000 + i);
        fs::copy_file(dir_ / "drive" / "hills.pcx", dir_ / "drive" / (stem + ".PCX"));
        fs::copy_file(dir_ / "drive" / "hills.prc", dir_ / "drive" / (stem + ".PRC"));
        pictures += " " + stem + ".PCX";
        palettes += " " + stem + ".PRC";
    }
    // Each looks up names beside every file (the DZV to write, a palette or description file of
    // the same name in any case), which a listing of the directory answers.
    for (const std::string& command : {"import" + pictures, "info" + palettes}) {
        const fs::path trace = dir_ / "trace.txt";
        const Outcome r = run(
            "strace -f -e trace=getdents64 -o '" + trace.string() + "' " + binary() + " " + command,
            "ASAN_OPTIONS=detect_leaks=0");
        ASSERT_EQ(r.status, 0) << r.loader.substr(0, 2000);
        const std::size_t reads = directory_reads(read_text(trace));
        EXPECT_GT(reads, 0u) << "the trace saw no directory read";
        EXPECT_LT(reads, 40u) << command.substr(0, 6);
    }
    EXPECT_TRUE(fs::exists(dir_ / "drive" / "B1299.DZV"));
}

}  // namespace
