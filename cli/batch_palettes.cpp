// Reading a palette from any of the files the batch commands accept and writing it in a chosen
// format.
#include "cli/batch_palettes.hpp"

#include <algorithm>
#include <string_view>

#include "background/pcx_reader.hpp"
#include "cli/png_image.hpp"
#include "platform/pc/run_time_error.hpp"
#include "cli/batch_console.hpp"
#include "cli/batch_pc.hpp"
#include "shell/program_state.hpp"
#include "platform/dos/host_files.hpp"

namespace shell {

namespace fs = std::filesystem;

namespace {

constexpr int kSwatchCells = 16;
constexpr int kSwatchPixels = 16;

std::string lower_extension(const fs::path& path) {
    std::string ext = path.extension().string();
    for (char& c : ext) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return ext;
}

bool starts_with(std::span<const std::uint8_t> bytes, std::string_view text) {
    std::size_t skip = 0;
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.size() >= kByteOrderMark.size() &&
        std::equal(kByteOrderMark.begin(), kByteOrderMark.end(), bytes.begin())) {
        skip = kByteOrderMark.size();
    }
    return bytes.size() >= skip + text.size() &&
           std::equal(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(skip));
}

std::string_view as_text(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

SourcePalette eight_bit_source(files::ExchangePalette palette, const char* kind) {
    SourcePalette source;
    source.levels = SourcePalette::Levels::Eight;
    source.eight = std::move(palette);
    source.kind = kind;
    return source;
}

}  // namespace

files::ExchangePalette pcx_palette(std::span<const std::uint8_t> bytes) {
    // A file without a PCX header has no palette to take: zeros would replace the colours.
    constexpr std::size_t kPcxHeader = 128;
    constexpr std::uint8_t kPcxManufacturer = 0x0A;
    if (bytes.size() < kPcxHeader || bytes[0] != kPcxManufacturer)
        throw BatchError("is not a PCX picture: it has no PCX header (" +
                         std::to_string(bytes.size()) + " bytes)");
    // The reader itself, on a copy of the picture.
    BatchPc pc;
    const std::string dos_path = pc.put_file("PICTURE.PCX", bytes);
    background::read_pcx_header(dos_path);
    const std::string& levels = state().pcx.pcx_palette;
    files::ExchangePalette palette;
    palette.colours.resize(files::kPaletteEntries);
    for (std::size_t i = 0; i < files::kPaletteBytes && i < levels.size(); ++i) {
        palette.colours[i / 3][i % 3] = static_cast<std::uint8_t>(levels[i]);
    }
    return palette;
}

SourcePalette read_source_palette(const fs::path& path, std::span<const std::uint8_t> bytes) {
    const std::string ext = lower_extension(path);
    try {
        if (files::looks_like_png(bytes)) {
            const files::PngInfo info = files::read_png_info(bytes);
            if (info.palette.empty()) throw BatchError("the PNG picture has no palette");
            files::ExchangePalette palette;
            palette.colours = info.palette;
            return eight_bit_source(std::move(palette), "PNG picture");
        }
        if (starts_with(bytes, "GIMP Palette")) {
            return eight_bit_source(files::read_gpl(as_text(bytes)), "GIMP palette");
        }
        if (starts_with(bytes, "JASC-PAL")) {
            return eight_bit_source(files::read_jasc(as_text(bytes)), "JASC-PAL palette");
        }
        if (ext == ".act") return eight_bit_source(files::read_act(bytes), "ACT palette");
        if (ext == ".pcx") return eight_bit_source(pcx_palette(bytes), "PCX picture");
    } catch (const files::PaletteFormatError& error) {
        throw BatchError(error.what());
    } catch (const files::PngError& error) {
        throw BatchError(error.what());
    }
    const auto palette = files::palette_of_file(bytes);
    if (!palette) {
        throw BatchError("holds no palette: it is shorter than 768 bytes (" +
                         std::to_string(bytes.size()) + ")");
    }
    SourcePalette source;
    source.six = *palette;
    source.kind = "palette in the last 768 bytes";
    return source;
}

SourcePalette read_host_palette(const fs::path& path) {
    constexpr std::size_t kHead = 16;
    const platform::HostFileEnds ends =
        platform::read_host_file_ends(path, platform::kPictureFileCap, kHead, files::kPaletteBytes);
    if (ends.whole) return read_source_palette(path, ends.head);
    const std::string ext = lower_extension(path);
    if (files::looks_like_png(ends.head) || starts_with(ends.head, "GIMP Palette") ||
        starts_with(ends.head, "JASC-PAL") || ext == ".act" || ext == ".pcx" || ext == ".dzv" ||
        ext == ".cdt") {
        throw BatchError("too large (" + std::to_string(ends.size) + " bytes; at most " +
                         std::to_string(platform::kPictureFileCap >> 20) +
                         " MiB of a picture or palette are read)");
    }
    SourcePalette source;
    std::copy(ends.tail.begin(), ends.tail.end(), source.six.begin());
    source.kind = "palette in the last 768 bytes";
    return source;
}

std::vector<std::uint8_t> palette_file_tail(const fs::path& path) {
    platform::HostFileEnds ends =
        platform::read_host_file_ends(path, files::kPaletteBytes, 0, files::kPaletteBytes);
    return ends.whole ? std::move(ends.head) : std::move(ends.tail);
}

files::ExchangePalette eight_bit_palette(const SourcePalette& source) {
    if (source.levels == SourcePalette::Levels::Eight) return source.eight;
    try {
        return files::widen_palette(source.six);
    } catch (const files::PaletteFormatError& error) {
        throw BatchError(error.what());
    }
}

platform::PaletteImage six_bit_palette(const SourcePalette& source, platform::PaletteImage base) {
    if (source.levels == SourcePalette::Levels::Six) return source.six;
    files::narrow_into(source.eight, base);
    return base;
}

std::optional<PaletteFormat> palette_format_of(const fs::path& path) {
    const std::string ext = lower_extension(path);
    if (ext == ".gpl") return PaletteFormat::Gpl;
    if (ext == ".pal") return PaletteFormat::Jasc;
    if (ext == ".act") return PaletteFormat::Act;
    if (ext == ".raw" || ext == ".vga") return PaletteFormat::Raw;
    if (ext == ".png") return PaletteFormat::Png;
    return std::nullopt;
}

const char* palette_formats_text() {
    return ".gpl (GIMP), .pal (JASC-PAL), .act (ACT), .raw or .vga (768 bytes of 6-bit levels), "
           ".png (16 x 16 swatch sheet)";
}

std::vector<std::uint8_t> encode_palette(const SourcePalette& source, PaletteFormat format,
                                         const std::string& title,
                                         const std::vector<std::string>& names) {
    if (format == PaletteFormat::Raw) {
        const platform::PaletteImage six = six_bit_palette(source, platform::PaletteImage{});
        return {six.begin(), six.end()};
    }
    files::ExchangePalette palette = eight_bit_palette(source);
    palette.title = title;
    if (!names.empty()) palette.names = names;
    std::string text;
    switch (format) {
        case PaletteFormat::Gpl:
            text = files::write_gpl(palette);
            break;
        case PaletteFormat::Jasc:
            text = files::write_jasc(palette);
            break;
        case PaletteFormat::Act:
            return files::write_act(palette);
        case PaletteFormat::Png:
            return swatch_sheet_png(palette);
        case PaletteFormat::Raw:
            break;
    }
    return {text.begin(), text.end()};
}

std::vector<std::uint8_t> swatch_sheet_png(const files::ExchangePalette& palette) {
    files::IndexedImage sheet;
    sheet.width = kSwatchCells * kSwatchPixels;
    sheet.height = kSwatchCells * kSwatchPixels;
    sheet.palette = palette.colours;
    sheet.palette.resize(files::kPaletteEntries);
    sheet.pixels.resize(static_cast<std::size_t>(sheet.width) * sheet.height);
    for (int y = 0; y < sheet.height; ++y) {
        for (int x = 0; x < sheet.width; ++x) {
            const int index = (y / kSwatchPixels) * kSwatchCells + x / kSwatchPixels;
            sheet.pixels[static_cast<std::size_t>(y * sheet.width + x)] =
                static_cast<std::uint8_t>(index);
        }
    }
    return files::write_indexed_png(sheet);
}

}  // namespace shell
