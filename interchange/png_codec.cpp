// The PNG codec of the native build: pictures read from and written to memory through libpng,
// and the chunks' CRC through zlib. libpng reports errors by a long jump back into the function
// that set it up; every object such a jump passes over is kept in the Session, outside the
// jumping frames, so no destructor is skipped.
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>

#include "interchange/png_checks.hpp"
#include "interchange/png_image.hpp"

namespace interchange {

namespace {

struct Session {
    png_structp png = nullptr;
    png_infop info = nullptr;
    bool writing = false;
    std::string error;
    std::span<const std::uint8_t> input;
    std::size_t input_position = 0;
    std::vector<std::uint8_t> output;
    std::vector<png_bytep> rows;
    std::vector<png_color> palette;

    ~Session() {
        if (writing) {
            png_destroy_write_struct(&png, &info);
        } else {
            png_destroy_read_struct(&png, &info, nullptr);
        }
    }
};

void on_error(png_structp png, png_const_charp message) {
    static_cast<Session*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

void read_from_memory(png_structp png, png_bytep data, png_size_t length) {
    auto* s = static_cast<Session*>(png_get_io_ptr(png));
    if (s->input.size() - s->input_position < length)
        png_error(png, "Input past end of file (the file ends too early)");
    std::copy_n(s->input.begin() + static_cast<std::ptrdiff_t>(s->input_position), length, data);
    s->input_position += length;
}

void write_to_memory(png_structp png, png_bytep data, png_size_t length) {
    auto* s = static_cast<Session*>(png_get_io_ptr(png));
    s->output.insert(s->output.end(), data, data + length);
}

void flush_memory(png_structp) {}

void start_reading(Session& s, std::span<const std::uint8_t> bytes) {
    if (!looks_like_png(bytes)) throw PngError("not a PNG file");
    s.input = bytes;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, on_error, on_warning);
    if (s.png) s.info = png_create_info_struct(s.png);
    if (!s.png || !s.info) throw PngError("out of memory");
    png_set_read_fn(s.png, &s, read_from_memory);
}

// Refuses a chunk that declares more bytes than the file holds after it, before libpng makes room
// for the whole of it; the picture's data (IDAT) is read a piece at a time, so its chunks count
// only as far as their length. `past_data`: the chunks after the picture's data are read too.
void check_chunk_lengths(std::span<const std::uint8_t> bytes, bool past_data) {
    for (std::size_t at = kPngSignature.size(); at + 8 <= bytes.size();) {
        const std::size_t length = png_chunk_length(bytes, at);
        const bool data = png_chunk_is(bytes, at, "IDAT");
        if (data && !past_data) return;
        if (!data && length > bytes.size() - at - std::min(bytes.size() - at, kPngChunkFrame))
            throw PngError("Input past end of file (the file ends too early)");
        if (png_chunk_is(bytes, at, "IEND")) return;
        at += kPngChunkFrame + length;
    }
}

PngColourType colour_type_of(int code) {
    switch (code) {
        case PNG_COLOR_TYPE_RGB:
            return PngColourType::Rgb;
        case PNG_COLOR_TYPE_PALETTE:
            return PngColourType::Palette;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return PngColourType::GreyAlpha;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            return PngColourType::RgbAlpha;
        default:
            return PngColourType::Grey;
    }
}

// s.rows: the start of each of `height` rows of `row_bytes` bytes from `first`.
void point_rows(Session& s, png_bytep first, std::size_t row_bytes, int height) {
    s.rows.resize(static_cast<std::size_t>(height));
    for (std::size_t y = 0; y < s.rows.size(); ++y) s.rows[y] = first + row_bytes * y;
}

// Header and palette of the picture being read; false after a libpng error.
bool read_header(Session& s, PngInfo& out) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_read_info(s.png, s.info);
    out.width = static_cast<int>(png_get_image_width(s.png, s.info));
    out.height = static_cast<int>(png_get_image_height(s.png, s.info));
    out.bit_depth = png_get_bit_depth(s.png, s.info);
    out.colour_type = colour_type_of(png_get_color_type(s.png, s.info));
    out.interlaced = png_get_interlace_type(s.png, s.info) != PNG_INTERLACE_NONE;
    png_colorp entries = nullptr;
    int count = 0;
    if (png_get_PLTE(s.png, s.info, &entries, &count) & PNG_INFO_PLTE) {
        out.palette.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            out.palette[static_cast<std::size_t>(i)] = {entries[i].red, entries[i].green,
                                                        entries[i].blue};
        }
    }
    return true;
}

// The pixels of an indexed picture, one byte each; false after a libpng error.
bool read_pixels(Session& s, IndexedImage& image) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_set_packing(s.png);  // 1, 2 and 4-bit indices to one byte each
    png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);
    const auto width = static_cast<std::size_t>(image.width);
    image.pixels.assign(width * static_cast<std::size_t>(image.height), 0);
    point_rows(s, image.pixels.data(), width, image.height);
    png_read_image(s.png, s.rows.data());
    png_read_end(s.png, nullptr);
    return true;
}

// The pixels as 8-bit red, green, blue; false after a libpng error.
bool read_rgb_pixels(Session& s, RgbImage& image) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_set_expand(s.png);  // palette and low-depth grey to 8 bits, tRNS to alpha
    png_set_strip_16(s.png);
    png_set_strip_alpha(s.png);
    png_set_gray_to_rgb(s.png);
    png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);
    const auto width = static_cast<std::size_t>(image.width);
    image.pixels.assign(width * static_cast<std::size_t>(image.height), Rgb8{});
    point_rows(s, reinterpret_cast<png_bytep>(image.pixels.data()), 3 * width, image.height);
    png_read_image(s.png, s.rows.data());
    png_read_end(s.png, nullptr);
    return true;
}

bool write_picture(Session& s, const IndexedImage& image) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_set_write_fn(s.png, &s, write_to_memory, flush_memory);
    png_set_IHDR(s.png, s.info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(s.png, s.info, s.palette.data(), static_cast<int>(s.palette.size()));
    png_write_info(s.png, s.info);
    point_rows(s, const_cast<png_bytep>(image.pixels.data()), static_cast<std::size_t>(image.width),
               image.height);
    png_write_image(s.png, s.rows.data());
    png_write_end(s.png, nullptr);
    return true;
}

// libpng keeps no more colours than the index depth reaches; the chunk itself may hold more,
// which belong to the palette all the same.
void take_whole_palette(std::span<const std::uint8_t> bytes, PngInfo& info) {
    if (info.palette.empty()) return;
    const auto chunk = find_png_chunk(bytes, "PLTE");
    if (!chunk) return;
    const std::size_t count = std::min(chunk->length / 3, kPaletteEntries);
    const std::size_t data = chunk->at + 8;
    for (std::size_t i = info.palette.size(); i < count; ++i) {
        info.palette.push_back(
            {bytes[data + 3 * i], bytes[data + 3 * i + 1], bytes[data + 3 * i + 2]});
    }
}

// Starts reading `bytes` and reads the header; raises PngError.
PngInfo header_of(Session& s, std::span<const std::uint8_t> bytes, bool past_data = false) {
    start_reading(s, bytes);
    check_chunk_lengths(bytes, past_data);
    PngInfo info;
    if (!read_header(s, info)) throw PngError(s.error);
    take_whole_palette(bytes, info);
    return info;
}

// Refuses a picture whose data could not fill it, before room is made for its pixels: deflate
// gives at most 1032 bytes for each byte of the file, and each row holds its filter byte.
void check_data_can_fill(const Session& s) {
    constexpr std::uint64_t kDeflateMostPerByte = 1032;
    const std::uint64_t rows = png_get_image_height(s.png, s.info);
    const std::uint64_t needed = rows * (std::uint64_t{png_get_rowbytes(s.png, s.info)} + 1);
    if (needed > kDeflateMostPerByte * s.input.size())
        throw PngError("Input past end of file (the file ends too early)");
}

}  // namespace

PngInfo read_png_info(std::span<const std::uint8_t> bytes) {
    Session s;
    return header_of(s, bytes);
}

RgbImage read_rgb_png(std::span<const std::uint8_t> bytes) {
    Session s;
    const PngInfo info = header_of(s, bytes, true);
    check_pixel_count(info);
    check_data_can_fill(s);
    RgbImage image;
    image.width = info.width;
    image.height = info.height;
    if (!read_rgb_pixels(s, image)) throw PngError(s.error);
    return image;
}

IndexedImage read_indexed_png(std::span<const std::uint8_t> bytes) {
    Session s;
    const PngInfo info = header_of(s, bytes, true);
    check_indexed(info);
    check_pixel_count(info);
    check_data_can_fill(s);
    IndexedImage image;
    image.width = info.width;
    image.height = info.height;
    image.palette = info.palette;
    if (!read_pixels(s, image)) throw PngError(s.error);
    return image;
}

std::vector<std::uint8_t> write_indexed_png(const IndexedImage& image) {
    check_writable(image);
    Session s;
    s.writing = true;
    for (const Rgb8& c : image.palette) s.palette.push_back({c[0], c[1], c[2]});
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s, on_error, on_warning);
    if (s.png) s.info = png_create_info_struct(s.png);
    if (!s.png || !s.info) throw PngError("out of memory");
    if (!write_picture(s, image)) throw PngError(s.error);
    return std::move(s.output);
}

std::uint32_t png_crc(std::span<const std::uint8_t> bytes) {
    return static_cast<std::uint32_t>(
        ::crc32(::crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}

}  // namespace interchange
