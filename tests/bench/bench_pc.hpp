// What the benchmarks work on: an emulated PC over a temporary drive with any host, and the
// sample files they read (backgrounds, PCX pictures, DZV files, palettes) made deterministically.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos/machine.hpp"
#include "platform/pc/host.hpp"
#include "tests/support/temp_directory.hpp"

namespace bench {

using Bytes = std::vector<std::uint8_t>;

// A temporary host directory as drive C: (also the start and current directory), a machine on
// `host` installed and the program's state fresh. Everything is gone when the object is.
class BenchPc {
    testing_support::TempDirectory temp_{"vgapal-bench"};

  public:
    explicit BenchPc(platform::Host& host);
    ~BenchPc();
    BenchPc(const BenchPc&) = delete;
    BenchPc& operator=(const BenchPc&) = delete;

    void write_file(const std::string& name, const Bytes& bytes) const;
    std::filesystem::path root;
    platform::Machine& machine() { return *machine_; }

  private:
    std::unique_ptr<platform::Machine> machine_;
};

// A host for benchmarks that never wait: a wait for a key finds none.
class NoKeysHost : public platform::Host {
  public:
    void wait(platform::Vga&, platform::Keyboard&, std::optional<std::uint64_t>) override;
    void pump(platform::Vga&, platform::Keyboard&) override {}
    std::uint64_t ticks() override { return 0; }
};

// Colour indices of a picture 1200 pixels wide and `rows` high: runs of 1 to 16 pixels of one
// colour, every index 0..255 in use, as a drawn background has them.
Bytes sample_pixels(std::size_t rows);
// A palette of 6-bit levels, every entry different.
Bytes sample_palette();
// An 8-bit, version-5 PCX picture of the pixels (1200 wide), run-length encoded the usual way
// (runs of up to 63, a lone byte below 192 as itself), with a 256-colour palette at its end.
Bytes encode_pcx(const Bytes& pixels, std::size_t rows);
// A DZV file of any number of 1200-pixel rows, as the writer makes it.
Bytes encode_dzv_rows(const Bytes& pixels, std::size_t rows);
// A palette file: a game header of 232 bytes and the palette.
Bytes palette_file(const Bytes& palette);
// 256 description lines with CR LF ends.
Bytes description_file();

}  // namespace bench
