// Photoshop's colour swatches.
#include "interchange/aco_palette.hpp"

#include "interchange/big_endian.hpp"
#include "interchange/utf16_text.hpp"

namespace interchange {

namespace {

constexpr std::size_t kColourWords = 5;  // colour space, four values
constexpr std::uint16_t kRgbSpace = 0;
constexpr std::uint16_t kGreySpace = 8;
constexpr unsigned kLargestGrey = 10000;

const char* space_name(std::uint16_t space) {
    switch (space) {
        case 1:
            return "HSB";
        case 2:
            return "CMYK";
        case 7:
            return "Lab";
        case 9:
            return "wide CMYK";
        default:
            return "an unknown one";
    }
}

// A 16-bit value of 0..max as an 8-bit level, rounded.
std::uint8_t level_of(unsigned value, unsigned max) {
    if (value >= max) return 255;
    return static_cast<std::uint8_t>((value * 255 + max / 2) / max);
}

struct Section {
    ExchangePalette palette;
    std::size_t end = 0;  // where the next section would start
};

std::string swatch_text(std::size_t number, const std::string& name) {
    return "swatch " + std::to_string(number) + (name.empty() ? "" : " \"" + name + "\"");
}

// The section at `at` of the version it says (1 or 2).
Section read_section(std::span<const std::uint8_t> bytes, std::size_t at) {
    const auto past_end = [] { return PaletteFormatError("a swatch runs past the end"); };
    if (bytes.size() < at + 4) throw past_end();
    const std::uint16_t version = u16_be_at(bytes, at);
    const std::size_t count = u16_be_at(bytes, at + 2);
    if (version != 1 && version != 2) {
        throw PaletteFormatError("not a swatch file of version 1 or 2 (version " +
                                 std::to_string(version) + ")");
    }
    if (count > kPaletteEntries) throw PaletteFormatError("more than 256 colours");
    at += 4;
    Section section;
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes.size() < at + 2 * kColourWords) throw past_end();
        const std::uint16_t space = u16_be_at(bytes, at);
        const unsigned w = u16_be_at(bytes, at + 2), x = u16_be_at(bytes, at + 4),
                       y = u16_be_at(bytes, at + 6);
        at += 2 * kColourWords;
        std::string name;
        if (version == 2) {
            if (bytes.size() < at + 4) throw past_end();
            const std::size_t units = u32_be_at(bytes, at);
            at += 4;
            if ((bytes.size() - at) / 2 < units) throw past_end();
            name = utf16_be_text(bytes, at, units);
            at += 2 * units;
        }
        if (space == kRgbSpace) {
            section.palette.colours.push_back(
                {level_of(w, 0xFFFF), level_of(x, 0xFFFF), level_of(y, 0xFFFF)});
        } else if (space == kGreySpace) {
            const std::uint8_t grey = level_of(w, kLargestGrey);
            section.palette.colours.push_back({grey, grey, grey});
        } else {
            throw PaletteFormatError(swatch_text(i + 1, name) + " is in the colour space " +
                                     std::to_string(space) + " (" + space_name(space) +
                                     "): only RGB and grey swatches have levels of a palette " +
                                     "(convert it to RGB first)");
        }
        if (version == 2) section.palette.names.push_back(name);
    }
    section.end = at;
    return section;
}

void append_section(std::vector<std::uint8_t>& out, const ExchangePalette& palette,
                    std::uint16_t version) {
    append_u16_be(out, version);
    append_u16_be(out, static_cast<std::uint16_t>(palette.colours.size()));
    for (std::size_t i = 0; i < palette.colours.size(); ++i) {
        append_u16_be(out, kRgbSpace);
        for (const std::uint8_t level : palette.colours[i]) {
            append_u16_be(out, static_cast<std::uint16_t>(level * 257));
        }
        append_u16_be(out, 0);
        if (version != 2) continue;
        const std::vector<std::uint8_t> name = terminated_utf16_be(name_or_index(palette, i));
        append_u32_be(out, static_cast<std::uint32_t>(name.size() / 2));
        out.insert(out.end(), name.begin(), name.end());
    }
}

}  // namespace

bool has_aco_version(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4) return false;
    const std::uint16_t version = u16_be_at(bytes, 0);
    return version == 1 || version == 2;
}

ExchangePalette read_aco(std::span<const std::uint8_t> bytes) {
    Section section = read_section(bytes, 0);
    // Version 2, with the names, follows version 1 where a tool wrote both.
    if (u16_be_at(bytes, 0) == 1 && bytes.size() >= section.end + 4 &&
        u16_be_at(bytes, section.end) == 2) {
        section = read_section(bytes, section.end);
    }
    if (section.palette.colours.empty()) throw PaletteFormatError("no colours");
    return std::move(section.palette);
}

std::vector<std::uint8_t> write_aco(const ExchangePalette& palette) {
    std::vector<std::uint8_t> out;
    append_section(out, palette, 1);
    append_section(out, palette, 2);
    return out;
}

std::vector<std::uint8_t> rewrite_aco(std::span<const std::uint8_t>,
                                      const ExchangePalette& palette) {
    return write_aco(palette);
}

}  // namespace interchange
