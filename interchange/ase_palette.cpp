// Adobe's swatch exchange files.
#include "interchange/ase_palette.hpp"

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "interchange/big_endian.hpp"
#include "interchange/utf16_text.hpp"

namespace interchange {

namespace {

constexpr std::size_t kHeaderBytes = 12;  // "ASEF", version 1.0, block count
constexpr std::uint16_t kGroupStart = 0xC001;
constexpr std::uint16_t kGroupEnd = 0xC002;
constexpr std::uint16_t kColourEntry = 0x0001;
constexpr std::uint16_t kNormalColour = 2;  // neither global nor spot

bool bytes_are(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view text) {
    if (bytes.size() < at + text.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (bytes[at + i] != static_cast<std::uint8_t>(text[i])) return false;
    }
    return true;
}

// The bits of a 32-bit float, both ways (by copying, as every C++ library the program is built
// with can).
float float_of_bits(std::uint32_t bits) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
std::uint32_t bits_of_float(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float float_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    return float_of_bits(u32_be_at(bytes, at));
}

// A level of 0..1 as 0..255, rounded; outside the range held at its end.
std::uint8_t level_of(float value) {
    if (!(value > 0)) return 0;  // NaN too
    if (value >= 1) return 255;
    return static_cast<std::uint8_t>(std::lround(value * 255.0f));
}

// The UTF-16 name at `at` (a count of code units, the terminating 0 among them, then the units);
// `at` moves past it.
std::string read_name(std::span<const std::uint8_t> block, std::size_t& at) {
    if (block.size() < at + 2) throw PaletteFormatError("a swatch's name runs past its block");
    const std::size_t count = u16_be_at(block, at);
    at += 2;
    if (block.size() - at < 2 * count) {
        throw PaletteFormatError("a swatch's name runs past its block");
    }
    std::string name = utf16_be_text(block, at, count);
    at += 2 * count;
    return name;
}

// "swatch 5 "Cyan"": how a refusal names a colour block.
std::string swatch_text(std::size_t number, const std::string& name) {
    return "swatch " + std::to_string(number) + " \"" + name + "\"";
}

// The colour of a colour block's data after its name.
Rgb8 read_colour(std::span<const std::uint8_t> block, std::size_t at, std::size_t number,
                 const std::string& name) {
    if (block.size() < at + 4)
        throw PaletteFormatError(swatch_text(number, name) + " has no model");
    const bool rgb = bytes_are(block, at, "RGB ");
    const bool grey = bytes_are(block, at, "Gray");
    if (!rgb && !grey) {
        const std::string model(block.begin() + static_cast<std::ptrdiff_t>(at),
                                block.begin() + static_cast<std::ptrdiff_t>(at + 4));
        throw PaletteFormatError(swatch_text(number, name) + " is a colour of the model \"" +
                                 model + "\": only RGB and grey swatches have levels of a " +
                                 "palette (convert it to RGB first)");
    }
    const std::size_t values = rgb ? 3 : 1;
    if (block.size() < at + 4 + 4 * values) {
        throw PaletteFormatError(swatch_text(number, name) + " runs past its block");
    }
    Rgb8 colour{};
    for (std::size_t c = 0; c < 3; ++c) {
        colour[c] = level_of(float_at(block, at + 4 + 4 * (rgb ? c : 0)));
    }
    return colour;
}

void append_block(std::vector<std::uint8_t>& out, std::uint16_t type,
                  const std::vector<std::uint8_t>& data) {
    append_u16_be(out, type);
    append_u32_be(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
}

}  // namespace

bool looks_like_ase(std::span<const std::uint8_t> bytes) {
    return bytes_are(bytes, 0, "ASEF");
}

ExchangePalette read_ase(std::span<const std::uint8_t> bytes) {
    if (!looks_like_ase(bytes) || bytes.size() < kHeaderBytes) {
        throw PaletteFormatError("not a swatch exchange file (no \"ASEF\" header)");
    }
    const std::uint32_t blocks = u32_be_at(bytes, 8);
    ExchangePalette out;
    std::size_t at = kHeaderBytes;
    std::size_t swatch = 0;
    for (std::uint32_t b = 0; b < blocks && at < bytes.size(); ++b) {
        if (bytes.size() - at < 6) throw PaletteFormatError("a block runs past the end");
        const std::uint16_t type = u16_be_at(bytes, at);
        const std::uint32_t length = u32_be_at(bytes, at + 2);
        at += 6;
        if (length > bytes.size() - at) throw PaletteFormatError("a block runs past the end");
        const auto block = bytes.subspan(at, length);
        at += length;
        // A group's start (with its name) and end only frame its colours, taken in order.
        if (type == kGroupStart || type == kGroupEnd || type != kColourEntry) continue;
        std::size_t in_block = 0;
        const std::string name = read_name(block, in_block);
        const Rgb8 colour = read_colour(block, in_block, ++swatch, name);
        if (out.colours.size() == kPaletteEntries) {
            throw PaletteFormatError("more than 256 colours");
        }
        out.colours.push_back(colour);
        out.names.push_back(name);
    }
    if (out.colours.empty()) throw PaletteFormatError("no colours");
    return out;
}

std::vector<std::uint8_t> write_ase(const ExchangePalette& palette) {
    std::vector<std::uint8_t> out{'A', 'S', 'E', 'F'};
    append_u16_be(out, 1);
    append_u16_be(out, 0);
    append_u32_be(out, static_cast<std::uint32_t>(palette.colours.size()));
    for (std::size_t i = 0; i < palette.colours.size(); ++i) {
        const std::vector<std::uint8_t> name = terminated_utf16_be(name_or_index(palette, i));
        std::vector<std::uint8_t> data;
        append_u16_be(data, static_cast<std::uint16_t>(name.size() / 2));
        data.insert(data.end(), name.begin(), name.end());
        data.insert(data.end(), {'R', 'G', 'B', ' '});
        for (const std::uint8_t level : palette.colours[i]) {
            append_u32_be(data, bits_of_float(static_cast<float>(level) / 255.0f));
        }
        append_u16_be(data, kNormalColour);
        append_block(out, kColourEntry, data);
    }
    return out;
}

std::vector<std::uint8_t> rewrite_ase(std::span<const std::uint8_t>,
                                      const ExchangePalette& palette) {
    return write_ase(palette);
}

}  // namespace interchange
