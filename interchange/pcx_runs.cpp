// PCX run-length encoding.
#include "interchange/pcx_runs.hpp"

namespace interchange {

namespace {

constexpr std::size_t kLongestRun = 63;
constexpr std::uint8_t kRunMark = 0xC0;

}  // namespace

void append_pcx_runs(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> line) {
    for (std::size_t at = 0; at < line.size();) {
        const std::uint8_t byte = line[at];
        std::size_t run = 1;
        while (at + run < line.size() && run < kLongestRun && line[at + run] == byte) ++run;
        if (run > 1 || byte >= kRunMark) out.push_back(static_cast<std::uint8_t>(kRunMark | run));
        out.push_back(byte);
        at += run;
    }
}

}  // namespace interchange
