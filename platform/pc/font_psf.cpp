// Reading PSF1 console fonts: header, glyph bitmaps and Unicode table, field by field.
#include "platform/pc/font_psf.hpp"

#include <zlib.h>

#include <string>

#include "platform/pc/run_time_error.hpp"

namespace platform {

namespace {

constexpr std::uint8_t kMagic0 = 0x36;
constexpr std::uint8_t kMagic1 = 0x04;
constexpr std::uint8_t kMode512 = 0x01;
constexpr std::uint8_t kModeHasTable = 0x02;
constexpr std::uint8_t kModeHasSequences = 0x04;
constexpr char32_t kStartSequence = 0xFFFE;
constexpr char32_t kEndGlyph = 0xFFFF;
constexpr std::size_t kHeaderBytes = 4;

[[noreturn]] void bad_font(const char* what) {
    raise(ErrorCode::DeviceIoError, std::string("console font: ") + what);
}

}  // namespace

std::span<const std::uint8_t> PsfFont::glyph(int index) const {
    return std::span<const std::uint8_t>(bitmaps).subspan(
        static_cast<std::size_t>(index) * static_cast<std::size_t>(height),
        static_cast<std::size_t>(height));
}

PsfFont parse_psf1(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kHeaderBytes || bytes[0] != kMagic0 || bytes[1] != kMagic1) {
        bad_font("not a PSF1 file");
    }
    const std::uint8_t mode = bytes[2];
    PsfFont font;
    font.height = bytes[3];
    font.glyph_count = (mode & kMode512) ? 512 : 256;
    if (font.height == 0) bad_font("glyph height 0");
    const std::size_t bitmap_bytes =
        static_cast<std::size_t>(font.glyph_count) * static_cast<std::size_t>(font.height);
    if (bytes.size() - kHeaderBytes < bitmap_bytes) bad_font("glyphs cut short");
    font.bitmaps.assign(bytes.begin() + kHeaderBytes,
                        bytes.begin() + static_cast<std::ptrdiff_t>(kHeaderBytes + bitmap_bytes));
    if ((mode & (kModeHasTable | kModeHasSequences)) == 0) return font;

    // Per glyph: 16-bit little-endian code points, then sequences after 0xFFFE, ended by 0xFFFF.
    std::size_t at = kHeaderBytes + bitmap_bytes;
    for (int g = 0; g < font.glyph_count; ++g) {
        bool in_sequence = false;
        bool first = true;
        for (;;) {
            if (bytes.size() - at < 2) bad_font("Unicode table cut short");
            const char32_t value = static_cast<char32_t>(bytes[at] | (bytes[at + 1] << 8));
            at += 2;
            if (value == kEndGlyph) break;
            if (value == kStartSequence) {
                in_sequence = true;
            } else if (!in_sequence) {
                if (first) font.drawn_for.emplace(value, g);
                font.glyph_of.emplace(value, g);
                first = false;
            }
        }
    }
    return font;
}

std::optional<PsfFont> read_psf1_file(const std::filesystem::path& path) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> chunk(16384);
    int got = 0;
    while ((got = gzread(file, chunk.data(), static_cast<unsigned>(chunk.size()))) > 0) {
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
    }
    gzclose(file);
    if (got < 0) bad_font(("cannot read " + path.string()).c_str());
    return parse_psf1(bytes);
}

}  // namespace platform
