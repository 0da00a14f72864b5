// Sharp scaling in two passes, rows then columns, with the weights of each axis worked out once:
// an output coordinate takes the frame pixel of the whole-number blocks under its centre and, near
// a block's edge, some of the next one, as linear filtering of the blocks gives it. A part of the
// picture is scaled a band of output rows at a time from the frame rows that band uses, so every
// output pixel comes out the same whether the whole picture or only its part is scaled.
#include "platform/host/sharp_scale.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

constexpr int kWeightOne = 256;
// Output rows scaled from one set of horizontally scaled frame rows.
constexpr int kBandRows = 64;

using Tap = SharpScaler::Tap;

// The taps of `out` output pixels over `frame` pixels made blocks of `factor`.
std::vector<Tap> taps(int frame, int factor, int out) {
    std::vector<Tap> result(static_cast<std::size_t>(std::max(out, 0)));
    if (frame <= 0) return result;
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

// The last frame pixel a tap reads.
int last_of(const Tap& t) {
    return t.weight == 0 ? t.first : t.second;
}

// The output coordinates in [0, taps.size()) that read a frame pixel in [from, to): a run, as the
// taps never go back.
void reaching(const std::vector<Tap>& taps, int from, int to, int& begin, int& end) {
    const auto n = static_cast<int>(taps.size());
    begin = 0;
    while (begin < n && last_of(taps[static_cast<std::size_t>(begin)]) < from) ++begin;
    end = begin;
    while (end < n && taps[static_cast<std::size_t>(end)].first < to) ++end;
}

}  // namespace

SharpScaler::SharpScaler(int frame_w, int frame_h, int factor_x, int factor_y, int out_w, int out_h)
    : frame_w_(frame_w),
      frame_h_(frame_h),
      factor_x_(std::max(1, factor_x)),
      factor_y_(std::max(1, factor_y)),
      across_(taps(frame_w, factor_x_, out_w)),
      down_(taps(frame_h, factor_y_, out_h)) {}

bool SharpScaler::prepared_for(int frame_w, int frame_h, int factor_x, int factor_y, int out_w,
                               int out_h) const {
    return frame_w == frame_w_ && frame_h == frame_h_ && std::max(1, factor_x) == factor_x_ &&
           std::max(1, factor_y) == factor_y_ && out_w == out_width() && out_h == out_height();
}

PixelRect SharpScaler::reach(const PixelRect& changed) const {
    if (changed.w <= 0 || changed.h <= 0) return {};
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    reaching(across_, changed.x, changed.x + changed.w, x0, x1);
    reaching(down_, changed.y, changed.y + changed.h, y0, y1);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

template <class Put>
void SharpScaler::scale_with(const Frame& frame, const PixelRect& wanted, Put put) const {
    if (frame.width != frame_w_ || frame.height != frame_h_ || frame_w_ <= 0 || frame_h_ <= 0)
        return;
    const int x0 = std::max(wanted.x, 0);
    const int y0 = std::max(wanted.y, 0);
    const int x1 = std::min(wanted.x + wanted.w, out_width());
    const int y1 = std::min(wanted.y + wanted.h, out_height());
    if (x1 <= x0 || y1 <= y0) return;
    const auto row_bytes = static_cast<std::size_t>(x1 - x0) * 3;
    std::vector<std::uint8_t> rows;
    std::vector<std::uint8_t> line(row_bytes);
    for (int band = y0; band < y1; band += kBandRows) {
        const int band_end = std::min(y1, band + kBandRows);
        // Rows first: each frame row the band reads, at the area's width.
        const int top = down_[static_cast<std::size_t>(band)].first;
        int bottom = top;
        for (int y = band; y < band_end; ++y)
            bottom = std::max(bottom, last_of(down_[static_cast<std::size_t>(y)]));
        rows.resize(static_cast<std::size_t>(bottom - top + 1) * row_bytes);
        for (int y = top; y <= bottom; ++y) {
            const std::uint8_t* in = frame.rgb.data() + static_cast<std::size_t>(y) *
                                                            static_cast<std::size_t>(frame_w_) * 3;
            std::uint8_t* o = rows.data() + static_cast<std::size_t>(y - top) * row_bytes;
            for (int x = x0; x < x1; ++x) {
                const Tap& t = across_[static_cast<std::size_t>(x)];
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
        for (int y = band; y < band_end; ++y) {
            const Tap& t = down_[static_cast<std::size_t>(y)];
            const std::uint8_t* a =
                rows.data() + static_cast<std::size_t>(t.first - top) * row_bytes;
            if (t.weight == 0) {
                put(x0, y, a, x1 - x0);
                continue;
            }
            const std::uint8_t* b =
                rows.data() + static_cast<std::size_t>(t.second - top) * row_bytes;
            for (std::size_t i = 0; i < row_bytes; ++i) line[i] = mix(a[i], b[i], t.weight);
            put(x0, y, line.data(), x1 - x0);
        }
    }
}

void SharpScaler::scale(const Frame& frame, const PixelRect& area, const Pixels32& out) const {
    scale_with(frame, intersection(area, out.bounds),
               [&out](int x, int y, const std::uint8_t* rgb, int count) {
                   std::uint32_t* to = out.at(x, y);
                   for (int i = 0; i < count; ++i, rgb += 3)
                       to[i] = out.value(rgb[0], rgb[1], rgb[2]);
               });
}

void SharpScaler::scale(const Frame& frame, const PixelRect& area, Frame& out, int out_x,
                        int out_y) const {
    const PixelRect inside = intersection(area, {-out_x, -out_y, out.width, out.height});
    scale_with(frame, inside, [&](int x, int y, const std::uint8_t* rgb, int count) {
        std::copy(
            rgb, rgb + 3 * static_cast<std::size_t>(count),
            out.rgb.data() + 3 * (static_cast<std::size_t>(y + out_y) * out.width + (x + out_x)));
    });
}

void sharp_scale(const Frame& frame, int factor_x, int factor_y, int out_w, int out_h, Frame& out) {
    out.width = std::max(out_w, 0);
    out.height = std::max(out_h, 0);
    out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
    if (out.rgb.empty() || frame.width <= 0 || frame.height <= 0) return;
    const SharpScaler scaler(frame.width, frame.height, factor_x, factor_y, out.width, out.height);
    scaler.scale(frame, {0, 0, out.width, out.height}, out);
}

}  // namespace platform
