// Real PNG pictures for the fuzz targets' seeds, written by libpng: every colour type at every
// bit depth it allows, interlaced or not, with a transparency chunk or without, so that the
// readers start from files that pass every check.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tools/fuzz_corpus/seeds.hpp"

namespace fuzz_corpus {

using Rgb = std::array<std::uint8_t, 3>;

enum class PngKind { Grey, Rgb, Indexed, GreyAlpha, RgbAlpha };

struct PngShape {
    PngKind kind = PngKind::Indexed;
    int bit_depth = 8;
    int width = 16;
    int height = 16;
    bool interlaced = false;
    bool transparency = false;  // a tRNS chunk (indexed, grey and RGB pictures)
    std::vector<Rgb> palette;   // indexed: its PLTE (default: 2^depth colours of a ramp)
    // The colour index (indexed) or sample value of each pixel; by default a pattern.
    std::function<unsigned(int x, int y, int channel)> sample;
};

Bytes png_picture(const PngShape& shape);

// The same picture as a PNG of every colour type and depth people use: names and files.
std::vector<std::pair<std::string, Bytes>> png_kinds(int width, int height);

}  // namespace fuzz_corpus
