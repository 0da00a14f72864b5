// Import and export for the batch commands, by the program's own procedures and encoders.
#include "cli/batch_conversions.hpp"

#include <algorithm>

#include "background/export.hpp"
#include "background/import.hpp"
#include "cli/batch_console.hpp"
#include "cli/batch_pc.hpp"
#include "interchange/dzv_codec.hpp"
#include "interchange/exchange_palette.hpp"
#include "interchange/picture_refusal.hpp"
#include "interchange/png_image.hpp"
#include "state/program_state.hpp"

namespace cli {

namespace {

// What the import task writes for C:\PICTURE.PCX, and the export task for C:\EXPORT.PRC.
constexpr const char* kImportedDzv = "C:\\PICTURE.DZV";
constexpr const char* kExportedPcx = "C:\\EXPORT.PCX";

// The palette file's 6-bit palette, checked as the export checks it before it writes.
interchange::ExchangePalette export_palette(std::span<const std::uint8_t> palette_file) {
    const auto palette = interchange::palette_of_file(palette_file);
    if (!palette) throw BatchError("the palette file is shorter than 768 bytes");
    try {
        return interchange::widen_palette(*palette);
    } catch (const interchange::PaletteFormatError& error) {
        throw BatchError(std::string("the palette does not fit in 6 bits: ") + error.what());
    }
}

std::vector<std::uint8_t> import_png(const std::string& name,
                                     std::span<const std::uint8_t> picture) {
    interchange::IndexedImage image;
    try {
        const std::string refusal =
            interchange::why_not_a_background(name, picture, interchange::ImportBy::ColourIndex);
        if (!refusal.empty()) throw BatchError(name + ": " + refusal);
        image = interchange::read_indexed_png(picture);
    } catch (const interchange::PngError& error) {
        throw BatchError(name + ": " + error.what());
    }
    return interchange::encode_dzv(image.pixels);
}

}  // namespace

PictureConverter::PictureConverter() = default;
PictureConverter::~PictureConverter() = default;

BatchPc& PictureConverter::fresh_pc(const std::string& keys) {
    if (pc_) {
        pc_->restart(keys);
    } else {
        pc_ = std::make_unique<BatchPc>(keys);
    }
    return *pc_;
}

std::vector<std::uint8_t> PictureConverter::import_pcx(const std::string& name,
                                                       std::vector<std::uint8_t> picture) {
    // A refused picture waits for a key: the script has one.
    BatchPc& pc = fresh_pc("Esc");
    const std::string picture_path = pc.put_file("PICTURE.PCX", std::move(picture));
    pc.remove_file(kImportedDzv);  // the last picture's
    state::shell().import_path = picture_path;
    background::import_background();
    auto dzv = pc.take_file(state::background().background_path);
    if (dzv) return std::move(*dzv);
    // The task shows the menu's refusal on its screen; the shell says what is wrong.
    const std::vector<std::uint8_t> refused =
        pc.take_file(picture_path).value_or(std::vector<std::uint8_t>{});
    const std::string refusal =
        interchange::why_not_a_background(name, refused, interchange::ImportBy::ColourIndex);
    throw BatchError(refusal.empty() ? name + background::kNotABackground : name + ": " + refusal);
}

std::vector<std::uint8_t> PictureConverter::import_picture(const std::string& name,
                                                           std::vector<std::uint8_t> picture) {
    if (interchange::looks_like_png(picture)) return import_png(name, picture);
    return import_pcx(name, std::move(picture));
}

std::vector<std::uint8_t> PictureConverter::export_pcx(std::span<const std::uint8_t> palette_file,
                                                       std::vector<std::uint8_t> dzv) {
    export_palette(palette_file);
    // The export task refuses a background cut short as well; said here in the batch's words.
    std::vector<std::uint8_t> buffer(interchange::kBackgroundBufferBytes, 0);
    if (interchange::decode_dzv(dzv, buffer) < interchange::kBackgroundBytes)
        throw BatchError("the background's data ends early: Input past end of file");
    BatchPc& pc = fresh_pc("");
    pc.remove_file(kExportedPcx);  // the last palette's
    state::shell().export_palette_path = pc.put_file("EXPORT.PRC", palette_file);
    pc.put_file("EXPORT.DZV", std::move(dzv));
    background::export_background();
    auto picture = pc.take_file(kExportedPcx);
    if (!picture) throw BatchError("the export wrote no picture");
    return std::move(*picture);
}

std::vector<std::uint8_t> PictureConverter::export_png(std::span<const std::uint8_t> palette_file,
                                                       std::span<const std::uint8_t> dzv) {
    interchange::IndexedImage image;
    image.width = static_cast<int>(interchange::kBackgroundWidth);
    image.height = static_cast<int>(interchange::kBackgroundHeight);
    image.palette = export_palette(palette_file).colours;
    // The background buffer as the export sees it after a restart: zeros where the file ends.
    std::vector<std::uint8_t> buffer(interchange::kBackgroundBufferBytes, 0);
    if (interchange::decode_dzv(dzv, buffer) < interchange::kBackgroundBytes)
        throw BatchError("the background's data ends early: Input past end of file");
    image.pixels.assign(buffer.begin(), buffer.begin() + interchange::kBackgroundBytes);
    return interchange::write_indexed_png(image);
}

}  // namespace cli
