// Frames and pictures made band by band as PNG files, through libpng (the browser build, which has
// no libpng, encodes its pictures in the browser instead).
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <system_error>

#include "platform/pc/frame.hpp"
#include "platform/pc/run_time_error.hpp"

namespace platform {

namespace {

// Rows of a picture written in bands of this many.
constexpr int kBandRows = 32;

// libpng reports errors by a long jump back here; only trivially destructible state lives in
// this function, so nothing is skipped by the jump. `row` gives each row in turn.
bool write_png_stream(std::FILE* file, int width, int height,
                      const std::function<const std::uint8_t*(int)>& row) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, row(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

void write_file(const std::string& host_path, int width, int height,
                const std::function<const std::uint8_t*(int)>& row) {
    if (width <= 0 || height <= 0) raise(ErrorCode::PathFileAccessError, host_path);
    std::FILE* file = std::fopen(host_path.c_str(), "wb");
    if (file == nullptr) raise(ErrorCode::PathFileAccessError, host_path);
    const bool written = write_png_stream(file, width, height, row);
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::error_code ignored;
        std::filesystem::remove(host_path, ignored);
        raise(ErrorCode::PathFileAccessError, host_path);
    }
}

}  // namespace

void write_png(const Frame& frame, const std::string& host_path) {
    const bool sound = frame.width > 0 && frame.height > 0 &&
                       frame.rgb.size() == static_cast<std::size_t>(frame.width) *
                                               static_cast<std::size_t>(frame.height) * 3;
    if (!sound) raise(ErrorCode::PathFileAccessError, host_path);
    const auto stride = static_cast<std::size_t>(frame.width) * 3;
    write_file(host_path, frame.width, frame.height,
               [&](int y) { return frame.rgb.data() + static_cast<std::size_t>(y) * stride; });
}

void write_png(int width, int height, const PictureRows& rows, const std::string& host_path) {
    const auto stride = static_cast<std::size_t>(std::max(width, 0)) * 3;
    Frame band;
    int band_first = -kBandRows;
    write_file(host_path, width, height, [&](int y) {
        if (y >= band_first + kBandRows) {
            band_first = y;
            band.width = width;
            band.height = std::min(kBandRows, height - y);
            band.rgb.assign(stride * static_cast<std::size_t>(band.height), 0);
            rows(y, band);
        }
        return band.rgb.data() + static_cast<std::size_t>(y - band_first) * stride;
    });
}

}  // namespace platform
