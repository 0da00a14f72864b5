// The run-length encoding of PCX picture data: a run of 2 to 63 equal bytes as 192 + its length
// and the byte, a single byte below 192 as itself, one of 192 or more as a run of one. Pure.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace interchange {

// Appends the runs of one scan line (runs never cross lines, as every reader wants).
void append_pcx_runs(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> line);

}  // namespace interchange
