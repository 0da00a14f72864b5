// Decoding PNG and PCX pictures to colours. The PCX data is decoded as the program's reader
// decodes it (interchange/pcx_codec.hpp); a picture whose data ends early is refused.
#include "interchange/picture_colours.hpp"

#include "interchange/format_error.hpp"
#include "interchange/pcx_codec.hpp"
#include "interchange/pcx_palette.hpp"
#include "interchange/picture_limits.hpp"
#include "interchange/png_image.hpp"

namespace interchange {

namespace {

static_assert(sizeof(Rgb8) == 3, "RGB rows are read into Rgb8 arrays");

// The bits of pixel x in a plane line of `bits` bits per pixel, high bits first.
std::uint8_t packed_value(const std::uint8_t* line, int x, int bits) {
    const int bit = x * bits;
    const int shift = 8 - bits - bit % 8;
    return static_cast<std::uint8_t>((line[bit / 8] >> shift) & ((1 << bits) - 1));
}

ColourPicture read_pcx_colours(std::span<const std::uint8_t> bytes) {
    const interchange::PcxHeader h = interchange::parse_pcx_header(bytes);
    ColourPicture picture;
    picture.width = h.xmax - h.xmin + 1;
    picture.height = h.ymax - h.ymin + 1;
    if (too_many_pixels(picture.width, picture.height))
        throw FormatError(too_large_text(picture.width, picture.height));
    const int bits = h.bits_per_pixel;
    const int planes = h.planes;
    const auto plane_line = static_cast<std::size_t>(h.bytes_per_plane_line);
    const std::size_t line = plane_line * static_cast<std::size_t>(planes);
    const std::size_t wanted = line * static_cast<std::size_t>(std::max(picture.height, 0));
    // The data is counted before room is made for it: a header may declare far more than the
    // file holds.
    if (interchange::pcx_data_bytes(bytes, wanted, {}) < wanted)
        throw FormatError("Input past end of file (the picture's data ends early)");
    std::vector<std::uint8_t> data(wanted, 0);
    interchange::pcx_data_bytes(bytes, wanted, data);
    const bool true_colour = bits == 8 && planes >= 3;
    const bool indexed = !true_colour && readable_pcx_depth(bits, planes);
    if (!true_colour && !indexed) {
        throw FormatError("a PCX picture of " + std::to_string(bits) + " bits in " +
                          std::to_string(planes) + " planes cannot be read");
    }
    if (indexed) picture.palette = pcx_palette(bytes).colours;
    const auto count = static_cast<std::size_t>(picture.width) * picture.height;
    picture.colours.resize(count);
    if (indexed) picture.indices.resize(count);
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* row = data.data() + line * static_cast<std::size_t>(y);
        for (int x = 0; x < picture.width; ++x) {
            const std::size_t p = static_cast<std::size_t>(y) * picture.width + x;
            if (true_colour) {
                picture.colours[p] = {row[x], row[plane_line + x], row[2 * plane_line + x]};
                continue;
            }
            std::uint8_t index = 0;
            if (bits == 8) {
                index = row[x];
            } else {
                for (int plane = 0; plane < planes; ++plane) {
                    index |= static_cast<std::uint8_t>(
                        packed_value(row + plane_line * static_cast<std::size_t>(plane), x, bits)
                        << (plane * bits));
                }
            }
            picture.indices[p] = index;
            picture.colours[p] = picture.palette[index];
        }
    }
    return picture;
}

ColourPicture read_png_colours(std::span<const std::uint8_t> bytes) {
    ColourPicture picture;
    const PngInfo info = read_png_info(bytes);
    if (info.colour_type == PngColourType::Palette) {
        IndexedImage image = read_indexed_png(bytes);
        picture.width = image.width;
        picture.height = image.height;
        picture.palette = image.palette;
        picture.indices = std::move(image.pixels);
        picture.colours.reserve(picture.indices.size());
        for (const std::uint8_t index : picture.indices) {
            if (index >= picture.palette.size()) {
                throw FormatError("a colour index of " + std::to_string(index) +
                                  " lies beyond the picture's palette of " +
                                  std::to_string(picture.palette.size()) + " colours");
            }
            picture.colours.push_back(picture.palette[index]);
        }
        return picture;
    }
    RgbImage image = read_rgb_png(bytes);
    picture.width = image.width;
    picture.height = image.height;
    picture.colours = std::move(image.pixels);
    return picture;
}

}  // namespace

bool readable_pcx_depth(int bits, int planes) {
    if (bits == 8) return planes == 1 || planes == 3 || planes == 4;
    if (bits == 1) return planes >= 1 && planes <= 4;
    return (bits == 2 || bits == 4) && planes == 1;
}

std::pair<int, int> picture_size(std::span<const std::uint8_t> bytes) {
    if (looks_like_png(bytes)) {
        const PngInfo info = read_png_info(bytes);
        return {info.width, info.height};
    }
    if (!looks_like_pcx(bytes)) throw FormatError("is neither a PNG nor a PCX picture");
    const interchange::PcxHeader h = interchange::parse_pcx_header(bytes);
    return {h.xmax - h.xmin + 1, h.ymax - h.ymin + 1};
}

ColourPicture read_colour_picture(std::span<const std::uint8_t> bytes) {
    if (looks_like_png(bytes)) return read_png_colours(bytes);
    if (!looks_like_pcx(bytes)) throw FormatError("is neither a PNG nor a PCX picture");
    return read_pcx_colours(bytes);
}

}  // namespace interchange
