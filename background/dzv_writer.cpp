// The DZV writer: every row as literal runs of 127 bytes and one of 57, never compressed.
#include "background/dzv.hpp"
#include "platform/pc/run_time_error.hpp"

namespace background {

namespace {
constexpr std::size_t kLongRun = 127;
constexpr std::size_t kLongRuns = 9;
constexpr std::size_t kLastRun = kBackgroundWidth - kLongRun * kLongRuns;  // 57
}  // namespace

std::vector<std::uint8_t> encode_dzv_row(std::span<const std::uint8_t> row) {
    platform::require(row.size() >= kBackgroundWidth);
    std::vector<std::uint8_t> out;
    out.reserve(kDzvRowBytes);
    for (std::size_t j = 0; j < kLongRuns; ++j) {
        out.push_back(static_cast<std::uint8_t>(kLongRun));
        const auto run = row.subspan(kLongRun * j, kLongRun);
        out.insert(out.end(), run.begin(), run.end());
    }
    out.push_back(static_cast<std::uint8_t>(kLastRun));
    const auto run = row.subspan(kLongRun * kLongRuns, kLastRun);
    out.insert(out.end(), run.begin(), run.end());
    return out;
}

std::vector<std::uint8_t> encode_dzv(std::span<const std::uint8_t> background) {
    platform::require(background.size() >= kBackgroundBytes);
    std::vector<std::uint8_t> out(kDzvHeader.begin(), kDzvHeader.end());
    out.reserve(kDzvFileBytes);
    for (std::size_t y = 0; y < kBackgroundHeight; ++y) {
        const auto row = encode_dzv_row(background.subspan(kBackgroundWidth * y, kBackgroundWidth));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

void write_background_header(platform::FileNumber file) {
    platform::write_bytes(file, std::span(kDzvHeader).first(2));
    platform::write_bytes(file, std::span(kDzvHeader).last(2));
}

void write_background_row(platform::FileNumber file, std::span<const std::uint8_t> row) {
    platform::write_bytes(file, encode_dzv_row(row));
}

void write_background_byte(platform::FileNumber file, std::uint8_t byte) {
    platform::write_byte(file, byte);
}

}  // namespace background
