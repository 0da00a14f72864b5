// Fuzz target: the files remap, usage and check read, as backgrounds and indexed pictures of any
// bytes. A refusal is a FormatError or, for a PCX picture, a run-time error; a file read has one
// entry for each of its pixels, and one remap can write, written again with the same pixels and a
// palette, reads back with those pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>

#include "cli/indexed_files.hpp"
#include "interchange/format_error.hpp"
#include "platform/pc/run_time_error.hpp"

namespace {

std::optional<cli::IndexedFile> read(std::span<const std::uint8_t> bytes) {
    try {
        return cli::read_indexed_file(bytes);
    } catch (const interchange::FormatError&) {
    } catch (const platform::RunTimeError&) {
    }
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto file = read(bytes);
    if (!file) return 0;
    if (file->pixels.size() != static_cast<std::size_t>(file->width) * file->height) std::abort();
    if (!file->rewritable) return 0;
    platform::PaletteImage palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i % 64);
    const auto again = read(cli::rewrite_indexed_file(bytes, *file, file->pixels, palette));
    if (!again || again->pixels != file->pixels || again->width != file->width) std::abort();
    return 0;
}
