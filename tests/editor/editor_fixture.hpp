// A palette editor on a test PC: a palette file and its description file on drive C:, the
// program's state pointing at them, and helpers to read the editing screen back.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/pc/types.hpp"
#include "tests/support/test_pc.hpp"

namespace editor_test {

inline constexpr const char* kPaletteName = "HILLS.PRC";
inline constexpr const char* kDescriptionName = "HILLS.CDT";
inline constexpr std::size_t kPrefixBytes = 232;  // bytes in front of the palette in the file

// A palette whose entries all differ: entry i = (i & 63, (i >> 2) & 63, (3 i + 7) & 63).
platform::PaletteImage sample_palette();
void set_entry(platform::PaletteImage& palette, int index, int red, int green, int blue);
std::vector<std::uint8_t> entry_of(const platform::PaletteImage& palette, int index);

struct EditorPc {
    // `script`: the keys for the editor. The palette file holds kPrefixBytes of 0xAB then
    // `palette`; the description of entry i is "colour i" unless `descriptions` is given.
    explicit EditorPc(const std::string& script,
                      const platform::PaletteImage& palette = sample_palette(),
                      const std::vector<std::string>& descriptions = {});

    // Runs the editor. True when it returned; false when the script ran out of keys first (the
    // state and screen are then those of the moment the editor wanted the next key).
    bool run();

    std::vector<std::uint8_t> palette_file() const;  // the file's bytes
    std::vector<std::uint8_t> original_file;         // what the file held before the run
    testing_support::TestPc pc;
};

// Display memory of mode 13 and the registers as a dump file holds them.
struct Dump {
    std::vector<std::uint8_t> memory;     // 64,000 bytes
    std::vector<std::uint8_t> registers;  // 768 bytes
};
Dump read_dump(const testing_support::TestPc& pc, const std::string& name);

// The text shown in `length` cells from (row, column), read back by matching the 8 x 8 font in
// colour 15 on 0; '?' for a cell that matches no printable character.
std::string text_at(std::span<const std::uint8_t> memory, int row, int column, int length);
std::string screen_text(int row, int column, int length);  // of the running machine

std::uint8_t pixel(int x, int y);  // of the running machine

}  // namespace editor_test
