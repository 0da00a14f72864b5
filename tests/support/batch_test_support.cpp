// Helpers of the batch tests.
#include "tests/support/batch_test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>

#include "cli/batch_commands.hpp"

namespace batch_test {

namespace fs = std::filesystem;

Scratch::Scratch() : dir(temp_.path()) {}

Scratch::~Scratch() = default;

void Scratch::write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void Scratch::write_text(const std::string& name, const std::string& text) const {
    write(name, bytes_of(text));
}

std::vector<std::uint8_t> Scratch::read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << path(name);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string Scratch::read_text(const std::string& name) const {
    const auto bytes = read(name);
    return {bytes.begin(), bytes.end()};
}

bool Scratch::exists(const std::string& name) const {
    return fs::exists(path(name));
}

std::vector<std::string> Scratch::names() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir)) out.push_back(entry.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

platform::DateTime fixed_time() {
    return platform::DateTime{2026, 3, 4, 5, 6, 7};
}

BatchRun run(const std::vector<std::string>& args, const fs::path& cwd) {
    return run(args, cwd, ConsoleSetting{});
}

BatchRun run(const std::vector<std::string>& args, const fs::path& cwd,
             const ConsoleSetting& setting) {
    const fs::path before = fs::current_path();
    fs::current_path(cwd);
    BatchRun result;
    std::ostringstream errors;
    cli::BatchConsole console;
    console.write_output = [&](std::span<const std::uint8_t> bytes) {
        result.output.append(bytes.begin(), bytes.end());
    };
    console.errors = &errors;
    console.clock = fixed_time;
    console.read_input = [&] { return setting.input; };
    console.errors_are_terminal = setting.terminal;
    double now = 0;
    console.seconds = [&] { return now += setting.seconds_per_reading; };
    result.status = cli::run_batch(args, console);
    result.errors = errors.str();
    fs::current_path(before);
    return result;
}

std::string shell_output(const std::string& command, int* status) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return out;
    }
    std::vector<char> chunk(4096);
    std::size_t n = 0;
    while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) out.append(chunk.data(), n);
    const int rc = ::pclose(pipe);
    if (status) *status = rc;
    return out;
}

void run_tool(const std::string& command) {
    int status = 0;
    const std::string out = shell_output("(" + command + ") 2>&1", &status);
    ASSERT_EQ(status, 0) << command << "\n" << out;
}

std::string quoted(const fs::path& path) {
    std::string out = "'";
    for (const char c : path.string()) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

std::string python(const std::string& program) {
    Scratch scratch;
    scratch.write_text("program.py", program);
    int status = 0;
    const std::string out =
        shell_output("/usr/bin/python3 " + quoted(scratch.path("program.py")), &status);
    EXPECT_EQ(status, 0) << "the Python program failed:\n" << program;
    return out;
}

std::string python_on_json(const std::string& json, const std::string& program) {
    Scratch scratch;
    scratch.write_text("info.json", json);
    return python("import json\ninfo = json.load(open(" + quoted(scratch.path("info.json")) +
                  "))\n" + program);
}

std::string pillow_gpl_check(const fs::path& gpl, const std::string& levels) {
    return python(
        "from PIL import GimpPaletteFile\n"
        "p = list(GimpPaletteFile.GimpPaletteFile(open(" +
        quoted(gpl) +
        ", 'rb')).getpalette()[0][:768])\n"
        "want = [" +
        levels +
        "]\n"
        "ok = [k for k in range(0, 8) if p[3 * k:] == want[:768 - 3 * k]]\n"
        "print('ok' if ok else 'Pillow read %s' % p)\n");
}

std::vector<std::uint8_t> six_bit_palette(int seed) {
    std::vector<std::uint8_t> palette(768);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = static_cast<std::uint8_t>((i * 37 + static_cast<std::size_t>(seed) * 11) % 64);
    }
    return palette;
}

std::vector<std::uint8_t> prc_file(const std::vector<std::uint8_t>& palette, std::size_t front) {
    std::vector<std::uint8_t> file(front);
    for (std::size_t i = 0; i < front; ++i) file[i] = static_cast<std::uint8_t>(255 - i % 251);
    file.insert(file.end(), palette.begin(), palette.end());
    return file;
}

std::string widened_levels(const std::vector<std::uint8_t>& palette) {
    std::string out;
    for (const std::uint8_t level : palette) {
        out += (out.empty() ? "" : ",") + std::to_string(level == 0 ? 0 : 4 * level + 3);
    }
    return out;
}

std::vector<std::uint8_t> background_pixels(int seed) {
    std::vector<std::uint8_t> pixels(1200 * 47);
    for (std::size_t y = 0; y < 47; ++y) {
        for (std::size_t x = 0; x < 1200; ++x) {
            pixels[1200 * y + x] =
                static_cast<std::uint8_t>((x + 5 * y + static_cast<std::size_t>(seed)) % 256);
        }
    }
    return pixels;
}

std::vector<std::uint8_t> bytes_of(const std::string& text) {
    return {text.begin(), text.end()};
}

}  // namespace batch_test
