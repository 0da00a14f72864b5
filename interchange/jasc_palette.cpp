// JASC-PAL palettes.
#include "interchange/jasc_palette.hpp"

#include <charconv>

#include "interchange/palette_text.hpp"

namespace interchange {

// Reads and writes JASC-PAL palettes, whose third line counts the colours and rules the reading:
// that many lines are parsed, and what follows them is ignored. The signature, version, count and
// number of lines are checked in that order before a colour is taken. Rewriting keeps nothing of
// the old file but its byte order mark.
bool looks_like_jasc(std::span<const std::uint8_t> bytes) {
    return starts_with_text(bytes, "JASC-PAL");
}

std::vector<std::uint8_t> write_jasc(const ExchangePalette& palette) {
    std::string out = "JASC-PAL\r\n0100\r\n" + std::to_string(palette.colours.size()) + "\r\n";
    for (const Rgb8& c : palette.colours) out += three_levels(c, "%u %u %u") + "\r\n";
    return bytes_of_text(out);
}

std::vector<std::uint8_t> rewrite_jasc(std::span<const std::uint8_t> file,
                                       const ExchangePalette& palette) {
    std::vector<std::uint8_t> out = write_jasc(palette);
    if (as_text(file).starts_with(kByteOrderMark))
        out.insert(out.begin(), kByteOrderMark.begin(), kByteOrderMark.end());
    return out;
}

ExchangePalette read_jasc(std::span<const std::uint8_t> bytes) {
    const auto lines = split_lines(text_without_mark(bytes));
    // Three lines must exist before the version and the count are read from lines[1] and lines[2].
    if (lines.size() < 3 || trim(lines[0]) != "JASC-PAL") {
        throw PaletteFormatError("not a JASC-PAL palette (no \"JASC-PAL\" line)");
    }
    if (trim(lines[1]) != "0100") throw PaletteFormatError("line 2: version is not 0100");
    std::string_view count_text = trim(lines[2]);
    std::size_t count = 0;
    const auto [end, ec] =
        std::from_chars(count_text.data(), count_text.data() + count_text.size(), count);
    // The number must fill the line: "16x" yields 16 but stops before the x, and is refused.
    if (ec != std::errc{} || end != count_text.data() + count_text.size()) {
        throw PaletteFormatError("line 3: not a colour count");
    }
    if (count == 0) throw PaletteFormatError("no colours (line 3 counts 0)");
    // Comes before the sum 3 + count, which would wrap for a count near the top of its type.
    check_count(count);
    if (lines.size() < 3 + count) {
        throw PaletteFormatError("holds fewer colours than its count of " + std::to_string(count));
    }
    ExchangePalette out;
    for (std::size_t i = 3; i < 3 + count; ++i) {
        const auto [colour, rest] = read_colour_line(trim(lines[i]), i, "R G B");
        // The format has no names, so "1 2 3 red" is an error here.
        if (!rest.empty()) throw PaletteFormatError(line_number_text(i) + ": not \"R G B\"");
        out.colours.push_back(colour);
    }
    return out;
}

}  // namespace interchange
