// CRCs of PNG chunks made right again for the fuzz targets.
#include "tests/fuzz/support/png_chunks.hpp"

#include <zlib.h>

#include <algorithm>

namespace fuzzing {

namespace {

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t big_endian_at(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
           std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]};
}

}  // namespace

std::vector<std::uint8_t> with_right_png_crcs(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> out(bytes.begin(), bytes.end());
    if (out.size() < sizeof kSignature || !std::equal(kSignature, kSignature + 8, out.begin())) {
        return out;
    }
    std::size_t at = sizeof kSignature;
    // A chunk: its data length, four letters of type, the data, then the CRC of type and data.
    while (out.size() - at >= 12) {
        const std::size_t length = big_endian_at(out, at);
        if (length > out.size() - at - 12) break;
        const auto crc = static_cast<std::uint32_t>(
            ::crc32(::crc32(0, nullptr, 0), out.data() + at + 4, static_cast<uInt>(length + 4)));
        const std::size_t crc_at = at + 8 + length;
        for (int k = 0; k < 4; ++k) {
            out[crc_at + static_cast<std::size_t>(k)] =
                static_cast<std::uint8_t>(crc >> (24 - 8 * k));
        }
        at = crc_at + 4;
    }
    return out;
}

std::vector<std::uint8_t> png_input(std::span<const std::uint8_t> bytes, bool crcs_as_given) {
    if (crcs_as_given) return {bytes.begin(), bytes.end()};
    return with_right_png_crcs(bytes);
}

}  // namespace fuzzing
