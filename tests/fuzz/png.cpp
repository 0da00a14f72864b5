// Fuzz target: the PNG reader, every way the commands read a PNG: its header and palette (info,
// palette get), its colour indices (the import by index), and its pixels as 8-bit colours (info's
// check that the picture is whole, the import by colour). The first byte's lowest bit leaves a
// PNG's chunk CRCs as they come; otherwise they are made right so that the reader gets to the
// chunks' contents. A refusal is a PngError (or a FormatError for no palette); what is read agrees
// with the header, and the indices of an indexed picture give the colours its RGB reading gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "interchange/format_error.hpp"
#include "interchange/png_image.hpp"
#include "interchange/png_palette.hpp"
#include "tests/fuzz/support/png_chunks.hpp"

namespace {

template <typename Read>
auto attempt(Read&& read) -> std::optional<decltype(read())> {
    try {
        return read();
    } catch (const interchange::PngError&) {
    } catch (const interchange::FormatError&) {
    }
    return std::nullopt;
}

std::size_t pixels_of(int width, int height) {
    if (width <= 0 || height <= 0) std::abort();
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> given(data + 1, size - 1);
    const std::vector<std::uint8_t> bytes = fuzzing::png_input(given, (data[0] & 1) != 0);
    if (!interchange::looks_like_png(bytes)) return 0;
    const auto info = attempt([&] { return interchange::read_png_info(bytes); });
    const auto palette = attempt([&] { return interchange::read_png_palette(bytes); });
    const auto indexed = attempt([&] { return interchange::read_indexed_png(bytes); });
    const auto rgb = attempt([&] { return interchange::read_rgb_png(bytes); });
    // What reads the whole picture reads its header too.
    if (!info && (palette || indexed || rgb)) std::abort();
    if (palette && (palette->colours.empty() || palette->colours.size() > 256)) std::abort();
    if (indexed) {
        if (info->colour_type != interchange::PngColourType::Palette) std::abort();
        if (indexed->width != info->width || indexed->height != info->height) std::abort();
        if (indexed->pixels.size() != pixels_of(indexed->width, indexed->height)) std::abort();
        if (indexed->palette.size() != info->palette.size()) std::abort();
    }
    if (rgb) {
        if (rgb->width != info->width || rgb->height != info->height) std::abort();
        if (rgb->pixels.size() != pixels_of(rgb->width, rgb->height)) std::abort();
    }
    if (indexed && rgb) {
        for (std::size_t i = 0; i < indexed->pixels.size(); ++i) {
            const std::uint8_t index = indexed->pixels[i];
            if (index < indexed->palette.size() && rgb->pixels[i] != indexed->palette[index])
                std::abort();
        }
    }
    return 0;
}
