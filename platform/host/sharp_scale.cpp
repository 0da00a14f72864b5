// Sharp scaling in two passes, rows then columns, with the weights of each axis worked out once:
// an output coordinate takes the frame pixel of the whole-number blocks under its centre and, near
// a block's edge, some of the next one, as linear filtering of the blocks gives it.
#include "platform/host/sharp_scale.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

constexpr int kWeightOne = 256;

struct Tap {
    int first = 0;   // frame pixel
    int second = 0;  // the next frame pixel it mixes with
    int weight = 0;  // of `second`, 0..256
};

// The taps of `out` output pixels over `frame` pixels made blocks of `factor`.
std::vector<Tap> taps(int frame, int factor, int out) {
    std::vector<Tap> result(static_cast<std::size_t>(out));
    const int blocks = frame * factor;
    const double step = static_cast<double>(blocks) / out;
    for (int i = 0; i < out; ++i) {
        const double at = (i + 0.5) * step - 0.5;  // in block pixels, centre to centre
        const double floor_at = std::floor(at);
        const int left = std::clamp(static_cast<int>(floor_at), 0, blocks - 1);
        const int right = std::clamp(static_cast<int>(floor_at) + 1, 0, blocks - 1);
        Tap& t = result[static_cast<std::size_t>(i)];
        t.first = left / factor;
        t.second = right / factor;
        t.weight =
            t.first == t.second ? 0 : static_cast<int>(std::lround((at - floor_at) * kWeightOne));
        if (t.weight == kWeightOne) {
            t.first = t.second;
            t.weight = 0;
        }
    }
    return result;
}

inline std::uint8_t mix(std::uint8_t a, std::uint8_t b, int weight) {
    return static_cast<std::uint8_t>((a * (kWeightOne - weight) + b * weight + kWeightOne / 2) /
                                     kWeightOne);
}

}  // namespace

void sharp_scale(const Frame& frame, int factor_x, int factor_y, int out_w, int out_h, Frame& out) {
    out.width = std::max(out_w, 0);
    out.height = std::max(out_h, 0);
    out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
    if (out.rgb.empty() || frame.width <= 0 || frame.height <= 0) return;
    const std::vector<Tap> across = taps(frame.width, std::max(1, factor_x), out.width);
    const std::vector<Tap> down = taps(frame.height, std::max(1, factor_y), out.height);

    // Rows first: each frame row at the output's width.
    const auto row_bytes = static_cast<std::size_t>(out.width) * 3;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(frame.height) * row_bytes);
    for (int y = 0; y < frame.height; ++y) {
        const std::uint8_t* in = frame.rgb.data() + static_cast<std::size_t>(y) *
                                                        static_cast<std::size_t>(frame.width) * 3;
        std::uint8_t* o = rows.data() + static_cast<std::size_t>(y) * row_bytes;
        for (const Tap& t : across) {
            const std::uint8_t* a = in + 3 * static_cast<std::size_t>(t.first);
            if (t.weight == 0) {
                o[0] = a[0];
                o[1] = a[1];
                o[2] = a[2];
            } else {
                const std::uint8_t* b = in + 3 * static_cast<std::size_t>(t.second);
                o[0] = mix(a[0], b[0], t.weight);
                o[1] = mix(a[1], b[1], t.weight);
                o[2] = mix(a[2], b[2], t.weight);
            }
            o += 3;
        }
    }
    // Then the columns: each output row from one or two of those rows.
    for (int y = 0; y < out.height; ++y) {
        const Tap& t = down[static_cast<std::size_t>(y)];
        const std::uint8_t* a = rows.data() + static_cast<std::size_t>(t.first) * row_bytes;
        std::uint8_t* o = out.rgb.data() + static_cast<std::size_t>(y) * row_bytes;
        if (t.weight == 0) {
            std::copy(a, a + row_bytes, o);
            continue;
        }
        const std::uint8_t* b = rows.data() + static_cast<std::size_t>(t.second) * row_bytes;
        for (std::size_t i = 0; i < row_bytes; ++i) o[i] = mix(a[i], b[i], t.weight);
    }
}

}  // namespace platform
