// Backgrounds and indexed pictures, read and written again.
#include "cli/indexed_files.hpp"

#include <algorithm>

#include "cli/batch_console.hpp"
#include "interchange/dzv_codec.hpp"
#include "interchange/exchange_palette.hpp"
#include "interchange/file_formats.hpp"
#include "interchange/pcx_codec.hpp"
#include "interchange/pcx_palette.hpp"
#include "interchange/pcx_runs.hpp"
#include "interchange/picture_colours.hpp"
#include "interchange/png_image.hpp"

namespace cli {

namespace {

IndexedFile read_dzv(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> buffer(interchange::kBackgroundBufferBytes, 0);
    if (interchange::decode_dzv(bytes, buffer) < interchange::kBackgroundBytes)
        throw BatchError("the background's data ends early: Input past end of file");
    buffer.resize(interchange::kBackgroundBytes);
    return {IndexedFile::Kind::Dzv, static_cast<int>(interchange::kBackgroundWidth),
            static_cast<int>(interchange::kBackgroundHeight), std::move(buffer), true};
}

// The decoded data of an 8-bit PCX picture in one plane: every line's bytes, padding too.
std::vector<std::uint8_t> pcx_lines(std::span<const std::uint8_t> bytes,
                                    const interchange::PcxHeader& h, int height) {
    const std::size_t wanted =
        static_cast<std::size_t>(h.bytes_per_plane_line) * static_cast<std::size_t>(height);
    std::vector<std::uint8_t> data(wanted, 0);
    if (interchange::pcx_data_bytes(bytes, wanted, data) < wanted)
        throw BatchError("Input past end of file (the picture's data ends early)");
    return data;
}

// A file with pixels of colours, or of no kind read here: what it is, in a refusal.
[[noreturn]] void refuse(std::span<const std::uint8_t> bytes, const std::string& why) {
    throw BatchError(
        why.empty()
            ? "is not a background or a picture of colour indices (" +
                  std::string(interchange::kind_name(interchange::file_format_of("", bytes))) + ")"
            : why);
}

}  // namespace

IndexedFile read_indexed_file(std::span<const std::uint8_t> bytes) {
    if (interchange::has_dzv_header(bytes)) return read_dzv(bytes);
    const bool png = interchange::looks_like_png(bytes);
    if (!png && !interchange::looks_like_pcx(bytes)) refuse(bytes, "");
    interchange::ColourPicture picture;
    try {
        picture = interchange::read_colour_picture(bytes);
    } catch (const interchange::FormatError& error) {
        refuse(bytes, error.what());
    }
    if (picture.indices.empty()) {
        refuse(bytes, png ? "is a PNG picture of colours, not of colour indices"
                          : "is a true-colour PCX picture, whose pixels are colours, not colour "
                            "indices");
    }
    IndexedFile file{png ? IndexedFile::Kind::Png : IndexedFile::Kind::Pcx, picture.width,
                     picture.height, std::move(picture.indices), png};
    if (!png) {
        const interchange::PcxHeader h = interchange::parse_pcx_header(bytes);
        file.rewritable = h.bits_per_pixel == 8 && h.planes == 1;
    }
    return file;
}

std::vector<std::uint8_t> rewrite_indexed_file(std::span<const std::uint8_t> original,
                                               const IndexedFile& file,
                                               std::span<const std::uint8_t> pixels,
                                               const platform::PaletteImage& palette) {
    if (file.kind == IndexedFile::Kind::Dzv) return interchange::encode_dzv(pixels);
    const interchange::ExchangePalette colours = interchange::widen_palette(palette);
    if (file.kind == IndexedFile::Kind::Png) {
        interchange::IndexedImage image{
            file.width, file.height, {pixels.begin(), pixels.end()}, colours.colours};
        return interchange::write_indexed_png(image);
    }
    // The header as it was (its lines' length, padding and all), each line encoded anew with
    // its new pixels and its padding as it was, then the marker and the new colours.
    const interchange::PcxHeader h = interchange::parse_pcx_header(original);
    std::vector<std::uint8_t> lines = pcx_lines(original, h, file.height);
    const auto line_bytes = static_cast<std::size_t>(h.bytes_per_plane_line);
    const auto width = static_cast<std::size_t>(file.width);
    std::vector<std::uint8_t> out(original.begin(),
                                  original.begin() + interchange::kPcxHeaderBytes);
    for (std::size_t y = 0; y < static_cast<std::size_t>(file.height); ++y) {
        const auto line = std::span(lines).subspan(y * line_bytes, line_bytes);
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y * width), width, line.begin());
        interchange::append_pcx_runs(out, line);
    }
    out.push_back(interchange::kPcxPaletteMarker);
    const std::vector<std::uint8_t> levels = interchange::levels_of_palette(colours);
    out.insert(out.end(), levels.begin(), levels.end());
    return out;
}

}  // namespace cli
