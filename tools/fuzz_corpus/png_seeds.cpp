// PNG seed pictures through libpng's writer.
#include "tools/fuzz_corpus/png_seeds.hpp"

#include <png.h>

#include <csetjmp>
#include <stdexcept>

namespace fuzz_corpus {

namespace {

// Must agree with colour_type_of: rows_of sizes the rows by this count, while libpng reads them by
// the colour type, and would read past their end if this were too small. Grey and indexed pictures
// take the default of 1.
int channels_of(PngKind kind) {
    switch (kind) {
        case PngKind::Rgb:
            return 3;
        case PngKind::GreyAlpha:
            return 2;
        case PngKind::RgbAlpha:
            return 4;
        default:
            return 1;
    }
}

// The return behind the switch is reached only by a value outside the enumeration.
int colour_type_of(PngKind kind) {
    switch (kind) {
        case PngKind::Grey:
            return PNG_COLOR_TYPE_GRAY;
        case PngKind::Rgb:
            return PNG_COLOR_TYPE_RGB;
        case PngKind::Indexed:
            return PNG_COLOR_TYPE_PALETTE;
        case PngKind::GreyAlpha:
            return PNG_COLOR_TYPE_GRAY_ALPHA;
        case PngKind::RgbAlpha:
            return PNG_COLOR_TYPE_RGB_ALPHA;
    }
    return PNG_COLOR_TYPE_GRAY;
}

// The rows of the picture, samples packed high bits first, 16-bit samples big-endian.
std::vector<Bytes> rows_of(const PngShape& shape, unsigned largest) {
    const int channels = channels_of(shape.kind);
    const std::size_t row_bits = static_cast<std::size_t>(shape.width) *
                                 static_cast<std::size_t>(channels * shape.bit_depth);
    // Rows are rounded up to whole bytes: 7 pixels of 1 bit take 1 byte, 1200 of 4 bits take 600.
    // They must start as zeros, because samples below 8 bits are ORed in.
    std::vector<Bytes> rows(static_cast<std::size_t>(shape.height), Bytes((row_bits + 7) / 8, 0));
    for (int y = 0; y < shape.height; ++y) {
        Bytes& row = rows[static_cast<std::size_t>(y)];
        std::size_t bit = 0;
        for (int x = 0; x < shape.width; ++x) {
            for (int c = 0; c < channels; ++c) {
                // The remainder brings every value, from the shape's own function or the default
                // pattern, into 0 to `largest`. With 149 colours `largest` is 148, and a value of
                // 149 becomes index 0.
                const unsigned value =
                    (shape.sample ? shape.sample(x, y, c)
                                  : static_cast<unsigned>(x * 3 + y * 5 + c * 11)) %
                    (largest + 1);
                if (shape.bit_depth == 16) {
                    row[bit / 8] = static_cast<std::uint8_t>(value >> 8);
                    row[bit / 8 + 1] = static_cast<std::uint8_t>(value);
                } else if (shape.bit_depth == 8) {
                    row[bit / 8] = static_cast<std::uint8_t>(value);
                } else {
                    // The leftmost pixel takes the highest bits. At depth 2 the second pixel has
                    // bit = 2, so it is shifted by 8 - 2 - 2 = 4 into bits 5 and 4.
                    const auto shift = static_cast<unsigned>(8 - shape.bit_depth - bit % 8);
                    row[bit / 8] = static_cast<std::uint8_t>(row[bit / 8] | value << shift);
                }
                bit += static_cast<std::size_t>(shape.bit_depth);
            }
        }
    }
    return rows;
}

// Owns libpng's two structures and frees them on each way out of png_picture, the exception
// included. It must not be copied, as both copies would free the same structures.
struct Writer {
    png_structp png = nullptr;
    png_infop info = nullptr;
    Bytes out;
    ~Writer() { png_destroy_write_struct(&png, &info); }
};

// libpng hands over the file in pieces, in order; the io pointer is the Writer that write()
// registered.
void append(png_structp png, png_bytep data, png_size_t length) {
    auto* w = static_cast<Writer*>(png_get_io_ptr(png));
    w->out.insert(w->out.end(), data, data + length);
}

// Has nothing to do, as the output is in memory, but it must be given: with a null flush function
// libpng falls back to its own, which takes the io pointer for a FILE.
void no_flush(png_structp) {}

bool write(Writer& w, const PngShape& shape, std::vector<png_color>& palette,
           std::vector<png_bytep>& row_pointers) {
    // libpng reports an error by jumping back here, where setjmp then returns non-zero and the
    // caller gets false. It has to stand before the calls below, as each of them may jump.
    if (setjmp(png_jmpbuf(w.png))) return false;
    png_set_write_fn(w.png, &w, append, no_flush);
    // The header goes first, since libpng checks the palette and transparency against its colour
    // type and depth. A depth that the colour type does not allow ends in the error jump.
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(shape.width),
                 static_cast<png_uint_32>(shape.height), shape.bit_depth,
                 colour_type_of(shape.kind),
                 shape.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (shape.kind == PngKind::Indexed) {
        png_set_PLTE(w.png, w.info, palette.data(), static_cast<int>(palette.size()));
    }
    std::vector<png_byte> alphas;
    png_color_16 transparent{};
    // Pictures with an alpha channel fall through both branches: PNG allows them no tRNS chunk.
    if (shape.transparency && shape.kind == PngKind::Indexed) {
        // One alpha for each palette entry, from 255 down to 18 at entry 79, then again from 255
        // at entry 80.
        for (std::size_t i = 0; i < palette.size(); ++i)
            alphas.push_back(static_cast<png_byte>(255 - 3 * (i % 80)));
        png_set_tRNS(w.png, w.info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    } else if (shape.transparency && (shape.kind == PngKind::Grey || shape.kind == PngKind::Rgb)) {
        // Sample value 1 in every channel is the transparent colour; it fits even a depth of 1
        // bit.
        transparent.gray = transparent.red = transparent.green = transparent.blue = 1;
        png_set_tRNS(w.png, w.info, nullptr, 0, &transparent);
    }
    // Writes the chunks that must come before the pixels, so palette and transparency have to be
    // set by now.
    png_write_info(w.png, w.info);
    // Takes whole rows for interlaced pictures too; libpng splits them into the Adam7 passes
    // itself.
    png_write_image(w.png, row_pointers.data());
    png_write_end(w.png, nullptr);
    return true;
}

}  // namespace

// Settles the palette first, as its size limits the pixel values, then packs the rows and has
// libpng write them. The result is a complete file; a failure throws instead of returning a part.
Bytes png_picture(const PngShape& shape) {
    std::vector<png_color> palette;
    if (shape.kind == PngKind::Indexed) {
        if (shape.palette.empty()) {
            // The default palette fills the depth. At depth 2 red is 0, 85, 170, 255, green runs
            // the other way, and blue is 0, 97, 194, 35. The count is at least 2, so the division
            // by count - 1 holds.
            const int count = 1 << shape.bit_depth;
            for (int i = 0; i < count; ++i) {
                palette.push_back({static_cast<png_byte>(i * 255 / (count - 1)),
                                   static_cast<png_byte>(255 - i * 255 / (count - 1)),
                                   static_cast<png_byte>((i * 97) & 0xFF)});
            }
        } else {
            for (const Rgb& c : shape.palette) palette.push_back({c[0], c[1], c[2]});
        }
    }
    const unsigned largest = shape.kind == PngKind::Indexed
                                 ? static_cast<unsigned>(palette.size() - 1)
                                 : (1u << shape.bit_depth) - 1;
    std::vector<Bytes> rows = rows_of(shape, largest);
    std::vector<png_bytep> row_pointers(rows.size());
    // The pointers lead into `rows`, which must not be resized or moved before the picture is
    // written.
    for (std::size_t y = 0; y < rows.size(); ++y) row_pointers[y] = rows[y].data();
    Writer w;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (w.png) w.info = png_create_info_struct(w.png);
    // The order of the tests matters: write() needs both structures, and runs only when they
    // exist.
    if (!w.png || !w.info || !write(w, shape, palette, row_pointers)) {
        throw std::runtime_error("libpng could not write a seed picture");
    }
    // A member is not moved by a plain return, so without std::move the whole file would be
    // copied.
    return std::move(w.out);
}

std::vector<std::pair<std::string, Bytes>> png_kinds(int width, int height) {
    struct Kind {
        const char* name;
        PngKind kind;
        int depth;
    };
    // The loop below picks three entries by position, so a row put in before them changes which
    // kinds it takes.
    const Kind kinds[] = {
        {"grey-1", PngKind::Grey, 1},
        {"grey-2", PngKind::Grey, 2},
        {"grey-4", PngKind::Grey, 4},
        {"grey-8", PngKind::Grey, 8},
        {"grey-16", PngKind::Grey, 16},
        {"rgb-8", PngKind::Rgb, 8},
        {"rgb-16", PngKind::Rgb, 16},
        {"indexed-1", PngKind::Indexed, 1},
        {"indexed-2", PngKind::Indexed, 2},
        {"indexed-4", PngKind::Indexed, 4},
        {"indexed-8", PngKind::Indexed, 8},
        {"grey-alpha-8", PngKind::GreyAlpha, 8},
        {"grey-alpha-16", PngKind::GreyAlpha, 16},
        {"rgba-8", PngKind::RgbAlpha, 8},
        {"rgba-16", PngKind::RgbAlpha, 16},
    };
    std::vector<std::pair<std::string, Bytes>> seeds;
    for (const Kind& k : kinds) {
        PngShape shape;
        shape.kind = k.kind;
        shape.bit_depth = k.depth;
        shape.width = width;
        shape.height = height;
        seeds.emplace_back(k.name, png_picture(shape));
    }
    // Indexed 8-bit, RGB 8-bit and grey 2-bit: one of each colour type that may carry a tRNS
    // chunk.
    for (const Kind& k : {kinds[10], kinds[5], kinds[1]}) {
        PngShape shape;
        shape.kind = k.kind;
        shape.bit_depth = k.depth;
        shape.width = width;
        shape.height = height;
        shape.interlaced = true;
        seeds.emplace_back(std::string(k.name) + "-interlaced", png_picture(shape));
        // The shape is used twice, so interlacing is switched off again to let the second picture
        // show transparency alone.
        shape.interlaced = false;
        shape.transparency = true;
        seeds.emplace_back(std::string(k.name) + "-transparent", png_picture(shape));
    }
    return seeds;
}

}  // namespace fuzz_corpus
