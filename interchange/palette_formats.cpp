// GPL, JASC-PAL, ACT and raw palettes, and the 6-bit <-> 8-bit level conversions.
#include "interchange/palette_formats.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace interchange {

namespace {

// Splits a text into lines at LF, dropping a CR before it; a last line without LF counts.
std::vector<std::string_view> split_lines(std::string_view text) {
    // The lines are views into the text, which must outlive them. An empty text gives no lines,
    // and "a\n" gives one, since nothing is left after its LF.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Drops one CR at most; trim takes off others, as is_blank counts CR as blank.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// A fixed set, so the locale has no say. LF is not in it, because split_lines has already cut the
// text there.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

// Takes a decimal level 0..255 from the front of `s`, after any blanks.
std::optional<std::uint8_t> take_level(std::string_view& s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    // Wider than a level, so that 256 is seen and refused instead of wrapping to 0.
    unsigned value = 0;
    // from_chars skips no blanks itself, hence the loop above, and accepts no sign for an unsigned
    // value. It reports an error for a missing number and for one too large for the type.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc{} || value > 255) return std::nullopt;
    // Moves the caller's view past the digits, so the next call goes on from there.
    s.remove_prefix(static_cast<std::size_t>(end - s.data()));
    return static_cast<std::uint8_t>(value);
}

// "R G B" and what follows (the name), or nothing when the line does not start with 3 levels.
std::optional<std::pair<Rgb8, std::string_view>> parse_colour_line(std::string_view line) {
    Rgb8 rgb{};
    // Each pass shortens the line: "12 34 56 sky" leaves " 34 56 sky", then " 56 sky", then "
    // sky".
    for (auto& level : rgb) {
        const auto v = take_level(line);
        if (!v) return std::nullopt;
        level = *v;
    }
    // The third level must end at a blank or at the end of the line, so "1 2 3x" is refused
    // instead of giving the name "x".
    if (!line.empty() && !is_blank(line.front())) return std::nullopt;
    return std::pair{rgb, trim(line)};
}

std::string line_number_text(std::size_t index) {
    return "line " + std::to_string(index + 1);
}

std::string three_levels(const Rgb8& c, const char* format) {
    // Room for the longest result: three levels of 3 digits and two spaces make 11 characters, and
    // snprintf adds a terminating zero.
    std::string out(16, '\0');
    const int n = std::snprintf(out.data(), out.size(), format, c[0], c[1], c[2]);
    // snprintf returns the length without the terminating zero, which cuts off the unused rest; a
    // negative result, its sign of failure, becomes an empty text.
    out.resize(static_cast<std::size_t>(std::max(n, 0)));
    return out;
}

void check_count(std::size_t count) {
    // Exactly 256 colours pass. Callers that add colours one by one ask with the size they are
    // about to reach.
    if (count > kPaletteEntries) throw PaletteFormatError("more than 256 colours");
}

}  // namespace

ExchangePalette widen_palette(const platform::PaletteImage& palette) {
    ExchangePalette out;
    out.colours.resize(kPaletteEntries);
    for (std::size_t i = 0; i < kPaletteBytes; ++i) {
        // One level that cannot be widened refuses the whole palette. For i = 5 the message names
        // colour 5 / 3 = 1, and the level is 5 % 3 = 2, its blue.
        const auto wide = files::widen_level(palette[i]);
        if (!wide) {
            throw PaletteFormatError("colour " + std::to_string(i / 3) + " has a level of " +
                                     std::to_string(palette[i]) + ", more than 6 bits hold");
        }
        out.colours[i / 3][i % 3] = *wide;
    }
    return out;
}

void narrow_into(const ExchangePalette& source, platform::PaletteImage& palette) {
    // Colours past 256 are ignored, and with fewer the remaining entries of the palette keep the
    // levels they had.
    const std::size_t n = std::min(source.colours.size(), kPaletteEntries);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t c = 0; c < 3; ++c) palette[3 * i + c] = files::narrow_level(source.colours[i][c]);
    }
}

std::optional<platform::PaletteImage> palette_of_file(std::span<const std::uint8_t> file) {
    if (file.size() < kPaletteBytes) return std::nullopt;
    platform::PaletteImage palette{};
    // Takes the end of the file whatever stands before it; a file of exactly 768 bytes is taken
    // whole.
    std::copy(file.end() - kPaletteBytes, file.end(), palette.begin());
    return palette;
}

std::vector<std::uint8_t> with_palette(std::span<const std::uint8_t> file,
                                       const platform::PaletteImage& palette) {
    // Without this check the copy below would start before the beginning of a short file.
    if (file.size() < kPaletteBytes) throw PaletteFormatError("shorter than 768 bytes");
    std::vector<std::uint8_t> out(file.begin(), file.end());
    // Overwrites the same bytes palette_of_file reads, so the size and everything in front of them
    // stay as they were.
    std::copy(palette.begin(), palette.end(), out.end() - kPaletteBytes);
    return out;
}

std::string write_gpl(const ExchangePalette& palette) {
    std::string out = "GIMP Palette\nName: " + palette.title + "\nColumns: 16\n#\n";
    for (std::size_t i = 0; i < palette.colours.size(); ++i) {
        // Names may be fewer than colours, so the index is tested first; the fallback counts from
        // 0.
        const std::string name = i < palette.names.size() && !palette.names[i].empty()
                                     ? palette.names[i]
                                     : "Index " + std::to_string(i);
        out += three_levels(palette.colours[i], "%3u %3u %3u") + "\t" + name + "\n";
    }
    return out;
}

ExchangePalette read_gpl(std::string_view text) {
    // Left in place, the mark would make the first line differ from the signature, as trim does
    // not remove it.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const auto lines = split_lines(text);
    if (lines.empty() || trim(lines[0]) != "GIMP Palette") {
        throw PaletteFormatError("not a GIMP palette (no \"GIMP Palette\" line)");
    }
    ExchangePalette out;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = trim(lines[i]);
        if (line.empty() || line.front() == '#') continue;
        if (line.starts_with("Name:")) {
            out.title = std::string(trim(line.substr(5)));
            continue;
        }
        if (line.starts_with("Columns:") || line.starts_with("Channels:")) continue;
        const auto colour = parse_colour_line(line);
        if (!colour) throw PaletteFormatError(line_number_text(i) + ": not \"R G B name\"");
        // Asked before the colour is added, so the 257th is refused while the palette still holds
        // 256.
        check_count(out.colours.size() + 1);
        out.colours.push_back(colour->first);
        // Added even when empty, which keeps names[i] beside colours[i].
        out.names.emplace_back(colour->second);
    }
    if (out.colours.empty()) throw PaletteFormatError("no colours");
    return out;
}

std::string write_jasc(const ExchangePalette& palette) {
    std::string out = "JASC-PAL\r\n0100\r\n" + std::to_string(palette.colours.size()) + "\r\n";
    for (const Rgb8& c : palette.colours) out += three_levels(c, "%u %u %u") + "\r\n";
    return out;
}

ExchangePalette read_jasc(std::string_view text) {
    const auto lines = split_lines(text);
    if (lines.size() < 3 || trim(lines[0]) != "JASC-PAL") {
        throw PaletteFormatError("not a JASC-PAL palette (no \"JASC-PAL\" line)");
    }
    if (trim(lines[1]) != "0100") throw PaletteFormatError("line 2: version is not 0100");
    std::string_view count_text = trim(lines[2]);
    std::size_t count = 0;
    const auto [end, ec] =
        std::from_chars(count_text.data(), count_text.data() + count_text.size(), count);
    // Refuses an empty line, a number too large for the type, text after the number, and a count
    // of 0.
    if (ec != std::errc{} || end != count_text.data() + count_text.size() || count == 0) {
        throw PaletteFormatError("line 3: not a colour count");
    }
    // Limits the count to 256 before it enters 3 + count, which therefore cannot wrap.
    check_count(count);
    if (lines.size() < 3 + count) {
        throw PaletteFormatError("holds fewer colours than its count of " + std::to_string(count));
    }
    ExchangePalette out;
    for (std::size_t i = 3; i < 3 + count; ++i) {
        const auto colour = parse_colour_line(trim(lines[i]));
        // Text after the third level is an error, as this format has no place for a name.
        if (!colour || !colour->second.empty()) {
            throw PaletteFormatError(line_number_text(i) + ": not \"R G B\"");
        }
        out.colours.push_back(colour->first);
    }
    return out;
}

std::vector<std::uint8_t> write_act(const ExchangePalette& palette) {
    // The result has 768 bytes and no trailer, whatever the number of colours. A palette of 16 is
    // filled up with zeros, so read_act gives back 256 colours and the count is lost.
    std::vector<std::uint8_t> out(kPaletteBytes, 0);
    const std::size_t n = std::min(palette.colours.size(), kPaletteEntries);
    for (std::size_t i = 0; i < n; ++i) {
        std::copy(palette.colours[i].begin(), palette.colours[i].end(),
                  out.begin() + static_cast<std::ptrdiff_t>(3 * i));
    }
    return out;
}

ExchangePalette read_act(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != kPaletteBytes && bytes.size() != kPaletteBytes + 4) {
        throw PaletteFormatError("an ACT palette is 768 or 772 bytes, not " +
                                 std::to_string(bytes.size()));
    }
    std::size_t count = kPaletteEntries;
    if (bytes.size() == kPaletteBytes + 4) {
        // The trailer: colour count and transparent index, 16-bit big-endian.
        const std::size_t stored = std::size_t{bytes[768]} << 8 | bytes[769];
        // Bytes 1 and 0 make 256, bytes 0 and 16 make 16. A stored count of 0 or above 256 is
        // passed over, and all 256 entries are read.
        if (stored >= 1 && stored <= kPaletteEntries) count = stored;
    }
    ExchangePalette out;
    // Entries past the count are left out of the result, though the file has bytes for them.
    out.colours.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t c = 0; c < 3; ++c) out.colours[i][c] = bytes[3 * i + c];
    }
    return out;
}

}  // namespace interchange
