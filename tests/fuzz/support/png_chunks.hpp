// PNG inputs for the fuzz targets. A mutated PNG almost always fails its chunks' CRCs, which the
// reader checks before anything else, so the fuzzer would see little beyond them; with the CRCs
// made right again, the reader goes on to the chunks' contents and the pixels, and every check the
// program makes still applies.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace fuzzing {

// `bytes` with the CRC of every whole chunk after the signature computed afresh (a chunk cut
// short stays as it is). Bytes that are not a PNG come back unchanged.
std::vector<std::uint8_t> with_right_png_crcs(std::span<const std::uint8_t> bytes);
// The bytes a target gives its reader: with right CRCs, or with `crcs_as_given` as they came.
std::vector<std::uint8_t> png_input(std::span<const std::uint8_t> bytes, bool crcs_as_given);

}  // namespace fuzzing
