// The editor test PC and the screen readers.
#include "tests/editor/editor_fixture.hpp"

#include <cstddef>

#include "editor/palette_editor.hpp"
#include "platform/pc/font.hpp"
#include "platform/pc/host.hpp"
#include "state/program_state.hpp"

namespace editor_test {

// The levels stay within 0 to 63, so a test that wants unusual ones sets them itself. Red and blue
// repeat every 64 entries and green tells those apart: entry 1 is (1, 0, 10) and entry 65 is (1,
// 16, 10).
platform::PaletteImage sample_palette() {
    platform::PaletteImage palette{};
    for (int i = 0; i < 256; ++i) set_entry(palette, i, i & 63, (i >> 2) & 63, (3 * i + 7) & 63);
    return palette;
}

// Stores the levels as given, without masking, so a test can plant 64 or 255. The index is not
// checked; entry 9 fills bytes 27 to 29.
void set_entry(platform::PaletteImage& palette, int index, int red, int green, int blue) {
    const auto at = static_cast<std::size_t>(3 * index);
    palette[at] = static_cast<std::uint8_t>(red);
    palette[at + 1] = static_cast<std::uint8_t>(green);
    palette[at + 2] = static_cast<std::uint8_t>(blue);
}

std::vector<std::uint8_t> entry_of(const platform::PaletteImage& palette, int index) {
    const auto at = static_cast<std::size_t>(3 * index);
    return {palette[at], palette[at + 1], palette[at + 2]};
}

// Fills the program's shared state as well as the drive, so building another EditorPc replaces the
// descriptions and paths set by the one before.
EditorPc::EditorPc(const std::string& script, const platform::PaletteImage& palette,
                   const std::vector<std::string>& descriptions)
    : pc(script) {
    // The filler lets a comparison of the whole file notice a save that touches the bytes before
    // the palette. Entry i starts at kPrefixBytes + 3 * i.
    original_file.assign(kPrefixBytes, 0xAB);
    original_file.insert(original_file.end(), palette.begin(), palette.end());
    pc.write_file(kPaletteName, original_file);
    std::string cdt;
    for (std::size_t i = 0; i < 256; ++i) {
        state::palettes().colour_descriptions[i] =
            i < descriptions.size() ? descriptions[i] : "colour " + std::to_string(i);
        cdt += state::palettes().colour_descriptions[i] + "\r\n";
    }
    pc.write_text(kDescriptionName, cdt);
    state::shell().palette_path = std::string("C:\\") + kPaletteName;
    state::palettes().description_path = std::string("C:\\") + kDescriptionName;
    state::selector().current_dir_path = "C:\\";
}

// Only the end of the script is caught; any other exception reaches the test.
bool EditorPc::run() {
    try {
        editor::enter_palette_editor();
        return true;
    } catch (const platform::KeysRanOut&) {
        return false;
    }
}

std::vector<std::uint8_t> EditorPc::palette_file() const {
    return pc.read_file(kPaletteName);
}

// A file of any other size gives two empty vectors, so check the size before indexing.
Dump read_dump(const testing_support::TestPc& pc, const std::string& name) {
    const std::vector<std::uint8_t> bytes = pc.read_file(name);
    Dump dump;
    if (bytes.size() != 64000 + 768) return dump;
    dump.memory.assign(bytes.begin(), bytes.begin() + 64000);
    dump.registers.assign(bytes.begin() + 64000, bytes.end());
    return dump;
}

namespace {

// Rows and columns count from 1: row 25, column 1 starts at pixel (0, 192). Unlit pixels must
// match too, so a single stray pixel or another colour rejects the cell.
bool cell_shows(std::span<const std::uint8_t> memory, int row, int column, std::uint8_t code) {
    const platform::Glyph8& glyph = platform::glyph8(code);
    for (int gy = 0; gy < 8; ++gy) {
        for (int gx = 0; gx < 8; ++gx) {
            const auto at =
                static_cast<std::size_t>((8 * (row - 1) + gy) * 320 + 8 * (column - 1) + gx);
            const bool lit = (glyph.rows[static_cast<std::size_t>(gy)] & (0x80 >> gx)) != 0;
            if (memory[at] != (lit ? 15 : 0)) return false;
        }
    }
    return true;
}

}  // namespace

// Codes are tried upwards from the blank, and the first match wins.
std::string text_at(std::span<const std::uint8_t> memory, int row, int column, int length) {
    std::string text;
    for (int i = 0; i < length; ++i) {
        char shown = '?';
        for (int code = 32; code <= 126; ++code) {
            if (cell_shows(memory, row, column + i, static_cast<std::uint8_t>(code))) {
                shown = static_cast<char>(code);
                break;
            }
        }
        text.push_back(shown);
    }
    return text;
}

std::string screen_text(int row, int column, int length) {
    return text_at(platform::machine().vga.memory(), row, column, length);
}

std::uint8_t pixel(int x, int y) {
    return platform::machine().vga.memory()[static_cast<std::size_t>(320 * y + x)];
}

}  // namespace editor_test
