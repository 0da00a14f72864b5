// Telling files apart by their content.
#include "interchange/file_kind.hpp"

#include <algorithm>

#include "background/dzv.hpp"
#include "background/pcx_reader.hpp"
#include "interchange/palette_formats.hpp"
#include "interchange/png_image.hpp"
#include "interchange/riff_palette.hpp"

namespace interchange {

namespace {

// Sorts a file into one kind by trying tests in a fixed order, where the first that passes
// decides: signatures come first, then sizes and the extension of the name, then a plausible PCX
// header, and the length alone at the end. A file may pass several tests, so moving one can change
// the answer. The byte tests defined here compare lengths before they read, so input too short for
// a test simply fails it.
constexpr std::size_t kActWithTrailer = kPaletteBytes + 4;

}  // namespace

std::string lower_extension(const std::string& name) {
    // Without a slash rfind gives npos, and adding 1 wraps it to 0, so the whole name is kept.
    // "art/Sky.PCX" leaves "Sky.PCX", whose last dot is at 3.
    const std::string_view last = std::string_view(name).substr(name.rfind('/') + 1);
    const std::size_t dot = last.rfind('.');
    // The name ".." needs a test of its own, since its last dot is at 1 and not at 0.
    if (dot == std::string_view::npos || dot == 0 || last == "..") return {};
    std::string ext(last.substr(dot));
    for (char& c : ext) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return ext;
}

bool starts_with_text(std::span<const std::uint8_t> bytes, std::string_view text) {
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::size_t skip = 0;
    if (bytes.size() >= kByteOrderMark.size() &&
        std::equal(kByteOrderMark.begin(), kByteOrderMark.end(), bytes.begin())) {
        skip = kByteOrderMark.size();
    }
    // A mark adds to the length needed: 12 characters of text behind its 3 bytes take 15 bytes.
    return bytes.size() >= skip + text.size() &&
           std::equal(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(skip));
}

bool has_dzv_header(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= background::kDzvHeader.size() &&
           std::equal(background::kDzvHeader.begin(), background::kDzvHeader.end(), bytes.begin());
}

bool looks_like_pcx(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < background::kPcxHeaderBytes) return false;
    const background::PcxHeader h = background::parse_pcx_header(bytes);
    const bool version = h.version == 0 || (h.version >= 2 && h.version <= 5);
    const bool depth = h.bits_per_pixel == 1 || h.bits_per_pixel == 2 || h.bits_per_pixel == 4 ||
                       h.bits_per_pixel == 8;
    // Refusing xmax below xmin here keeps the width computed next at 1 or more.
    if (h.manufacturer != 10 || !version || h.encoding > 1 || !depth || h.planes < 1 ||
        h.planes > 4 || h.xmax < h.xmin || h.ymax < h.ymin) {
        return false;
    }
    const int width = h.xmax - h.xmin + 1;
    // Rounds up to whole bytes: 10 pixels of 1 bit need (10 + 7) / 8 = 2 bytes. The line is that
    // of one plane, so the plane count plays no part.
    return h.bytes_per_plane_line >= (width * h.bits_per_pixel + 7) / 8;
}

FileKind file_kind(const std::string& name, std::span<const std::uint8_t> bytes) {
    if (looks_like_png(bytes)) return FileKind::Png;
    if (starts_with_text(bytes, "GIMP Palette")) return FileKind::Gpl;
    if (starts_with_text(bytes, "JASC-PAL")) return FileKind::Jasc;
    if (looks_like_riff_palette(bytes)) return FileKind::RiffPalette;
    if (has_dzv_header(bytes)) return FileKind::Dzv;
    const std::string ext = lower_extension(name);
    const bool act_size = bytes.size() == kPaletteBytes || bytes.size() == kActWithTrailer;
    // At 768 bytes the name must end in .act; at 772 the size is enough, whatever the name.
    if ((ext == ".act" && act_size) || bytes.size() == kActWithTrailer) return FileKind::Act;
    // 768 bytes are a raw palette far more often than a picture of a few pixels.
    if (bytes.size() != kPaletteBytes && looks_like_pcx(bytes)) return FileKind::Pcx;
    // Must come before the length tests, which would take a description file of 768 bytes or more
    // for a palette.
    if (ext == ".cdt") return FileKind::Descriptions;
    if (bytes.size() == kPaletteBytes) return FileKind::RawPalette;
    if (bytes.size() > kPaletteBytes) return FileKind::PaletteInFile;
    return FileKind::TooShort;
}

const char* file_kind_name(FileKind kind) {
    switch (kind) {
        case FileKind::Png:
            return "PNG picture";
        case FileKind::Gpl:
            return "GIMP palette";
        case FileKind::Jasc:
            return "JASC-PAL palette";
        case FileKind::RiffPalette:
            return "RIFF palette";
        case FileKind::Dzv:
            return "DZV background";
        case FileKind::Pcx:
            return "PCX picture";
        case FileKind::Act:
            return "ACT palette";
        case FileKind::Descriptions:
            return "description file";
        case FileKind::RawPalette:
            return "raw palette";
        case FileKind::PaletteInFile:
            return "palette in the last 768 bytes";
        case FileKind::TooShort:
            return "unknown";
    }
    // Reached by a value that is none of the enumerators.
    return "unknown";
}

}  // namespace interchange
