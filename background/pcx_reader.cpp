// The PCX reader: header, palette, display-mode choice, line buffer and run-length decoder.
#include "background/pcx_reader.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#include "interchange/little_endian.hpp"
#include "interchange/palette_levels.hpp"
#include "platform/pc/screen.hpp"
#include "platform/pc/types.hpp"
#include "state/program_state.hpp"

namespace background {

namespace {

PcxReaderState& reader() {
    return state::pcx();
}

// next_pcx_byte on the run at hand (the reader's, or a line's copy of it); `read` takes one byte
// of the file, or -1 at its end.
template <typename ReadByte>
std::uint8_t next_byte(std::int16_t& run_count, std::uint8_t& run_byte, bool& ended,
                       ReadByte&& read) {
    if (run_count > 0) {
        --run_count;
        return run_byte;
    }
    // A truncated picture goes on as zero bytes, and says that it ended.
    const int c = read();
    if (c < 0) {
        ended = true;
        return 0;
    }
    if (c < 192) return static_cast<std::uint8_t>(c);
    // 193..255 give the next byte c - 192 times; 192 gives it once (the count becomes -1).
    run_count = static_cast<std::int16_t>(c - 193);
    const int value = read();
    if (value < 0) ended = true;
    run_byte = value < 0 ? 0 : static_cast<std::uint8_t>(value);
    return run_byte;
}

// A line's copy of the reader's run, kept in registers while the line is decoded and given back
// to the reader when the line ends, an error included.
struct LineRun {
    explicit LineRun(PcxReaderState& state)
        : r(state),
          count(state.pcx_run_count),
          byte(state.pcx_run_byte),
          ended(state.pcx_data_ended) {}
    LineRun(const LineRun&) = delete;
    LineRun& operator=(const LineRun&) = delete;
    ~LineRun() {
        r.pcx_run_count = count;
        r.pcx_run_byte = byte;
        r.pcx_data_ended = ended;
    }
    PcxReaderState& r;
    std::int16_t count = 0;
    std::uint8_t byte = 0;
    bool ended = false;
};

}  // namespace

void read_pcx_header(const std::string& path) {
    PcxReaderState& r = reader();
    r.pcx_file = platform::free_file_number();
    platform::open_binary(path, r.pcx_file, platform::Missing::Fail);
    // A run left owed by the previous picture must not reach this one.
    r.pcx_run_count = 0;
    r.pcx_run_byte = 0;
    r.pcx_data_ended = false;

    platform::seek(r.pcx_file, 1);
    const auto header_bytes = platform::read_bytes(r.pcx_file, interchange::kPcxHeaderBytes);
    r.header = interchange::parse_pcx_header(header_bytes);

    r.pcx_palette.assign(interchange::kPaletteBytes, '\0');
    std::copy(r.header.colour_map.begin(), r.header.colour_map.end(), r.pcx_palette.begin());
    if (r.header.version == 5) {
        // The 256-colour palette is the last 768 bytes, after a marker byte of 12. Positions count
        // from 1, so a file of 768 bytes or less asks for a position below 1: "Bad record number".
        const std::int64_t marker_position =
            interchange::palette_offset(platform::file_length(r.pcx_file));
        platform::seek(r.pcx_file, marker_position);
        if (platform::read_byte(r.pcx_file) == interchange::kPcxPaletteMarker) {
            const auto palette = platform::read_bytes(r.pcx_file, interchange::kPaletteBytes);
            r.pcx_palette.assign(palette.begin(), palette.end());
            r.pcx_palette.resize(interchange::kPaletteBytes, '\0');
        }
    }

    const PcxHeader& h = r.header;
    r.pcx_width = static_cast<std::int16_t>(h.xmax - h.xmin + 1);
    r.pcx_height = static_cast<std::int16_t>(h.ymax - h.ymin + 1);
    r.pcx_bytes_per_line = static_cast<std::int16_t>(h.planes * h.bytes_per_plane_line);
}

void choose_pcx_mode() {
    PcxReaderState& r = reader();
    const int bits = r.header.bits_per_pixel;
    PcxDisplay& d = r.display;
    if (bits == 1 && r.header.planes == 4) {
        d = PcxDisplay{platform::mode::Graphics640x480x16, 639, 479, 15, 1};
    } else if (bits == 1) {
        d = PcxDisplay{platform::mode::Graphics640x480x2, 639, 479, 1, 1};
    } else if (bits == 2) {
        d = PcxDisplay{platform::mode::Graphics320x200x4, 319, 199, 3, 2};
    } else if (bits == 8) {
        d = PcxDisplay{platform::mode::Graphics320x200x256, 319, 199, 255, 8};
    }
    // Any other depth leaves the display settings as they were.
}

void apply_pcx_palette(std::string& palette) {
    const PcxReaderState& r = reader();
    if (r.header.version == 5 && r.display.display_mode == platform::mode::Graphics320x200x256) {
        palette.resize(interchange::kPaletteBytes, '\0');
        const int top = std::clamp<int>(r.display.top_colour, -1, 255);
        for (int i = 0; i <= top; ++i) {
            std::array<int, 3> levels{};
            for (std::size_t c = 0; c < 3; ++c) {
                char& byte = palette[3 * static_cast<std::size_t>(i) + c];
                levels[c] = interchange::narrow_level(static_cast<std::uint8_t>(byte));
                byte = static_cast<char>(levels[c]);
            }
            platform::set_colour_register(i, levels[0], levels[1], levels[2]);
        }
    } else {
        platform::reset_palette();
    }
}

void prepare_pcx_line_buffer() {
    PcxReaderState& r = reader();
    // Two header words, the line and at least one spare byte; a line of 0 or fewer bytes gets an
    // empty line part.
    const int line_bytes = std::max<int>(r.pcx_bytes_per_line, 0);
    const std::size_t words = static_cast<std::size_t>((line_bytes + 1) / 2 + 3);
    r.line_buffer.assign(words * 2, 0);

    const auto picture_bits = static_cast<std::int16_t>(r.header.bits_per_pixel * r.pcx_width);
    const auto screen_bits =
        static_cast<std::int16_t>((r.display.max_x + 1) * r.display.pixel_bits);
    interchange::store_word(
        r.line_buffer, 0,
        static_cast<std::uint16_t>(screen_bits < picture_bits ? screen_bits : picture_bits));
    interchange::store_word(r.line_buffer, 2, 1);
}

std::uint8_t next_pcx_byte(platform::FileNumber file) {
    PcxReaderState& r = reader();
    return next_byte(r.pcx_run_count, r.pcx_run_byte, r.pcx_data_ended,
                     [file] { return platform::read_byte_or_end(file); });
}

void decode_pcx_line(platform::FileNumber file, int count) {
    if (count <= 0) return;
    PcxReaderState& r = reader();
    PcxLineBuffer& buffer = r.line_buffer;
    LineRun run{r};
    platform::ByteReader bytes(file);
    const auto read = [&bytes] { return bytes.next_or_end(); };
    // Exactly `count` bytes are taken, stored from byte 4 on as far as the buffer goes.
    std::uint8_t* const out = buffer.data();
    const std::size_t stored_end = buffer.size();
    const std::size_t end = kPcxLineDataOffset + static_cast<std::size_t>(count);
    std::size_t p = kPcxLineDataOffset;
    const auto fill = [&](std::uint8_t value, std::size_t n) {
        const std::size_t stored = p < stored_end ? std::min(n, stored_end - p) : 0;
        // Most runs of a picture are short: the byte of a single pixel of 192 or more.
        if (stored == 1) {
            out[p] = value;
        } else if (stored != 0) {
            std::memset(out + p, value, stored);
        }
        p += n;
    };
    // What a run still owes goes first, as far as the line takes it.
    const auto owed = [&] {
        if (run.count <= 0 || p >= end) return;
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(run.count), end - p);
        fill(run.byte, n);
        run.count = static_cast<std::int16_t>(run.count - static_cast<int>(n));
    };
    owed();
    // Where the buffer ends for this line: beyond it bytes are taken but not stored.
    const std::size_t stored_line_end = std::min(end, stored_end);
    while (p < end) {
        // Straight from the file's window while it holds a control byte and the byte after it.
        const std::span<const std::uint8_t> window = bytes.window();
        const std::uint8_t* in = window.data();
        std::size_t left = window.size();
        while (p < stored_line_end && left >= 2) {
            if constexpr (std::endian::native == std::endian::little) {
                // Eight bytes at a time up to the first control byte (the top two bits set):
                // all eight are stored, and those after the literals are overwritten next.
                if (p + 8 <= stored_line_end && left >= 9) {
                    std::uint64_t word = 0;
                    std::memcpy(&word, in, sizeof word);
                    std::memcpy(out + p, in, sizeof word);
                    const std::uint64_t controls = word & (word << 1) & 0x8080808080808080u;
                    const std::size_t literals =
                        controls == 0 ? 8
                                      : static_cast<std::size_t>(std::countr_zero(controls)) / 8;
                    p += literals;
                    in += literals;
                    left -= literals;
                    if (literals == 8) continue;
                }
            }
            const std::uint8_t c = *in++;
            --left;
            if (c < 192) {
                out[p++] = c;
                continue;
            }
            // 193..255 give the next byte c - 192 times, 192 once; what the line cannot take
            // stays owed (192 leaves the count at -1, as next_pcx_byte does).
            const std::uint8_t value = *in++;
            --left;
            const int times = c == 192 ? 1 : c - 192;
            const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(times), end - p);
            fill(value, n);
            run.byte = value;
            run.count = static_cast<std::int16_t>(c == 192 ? -1 : times - static_cast<int>(n));
        }
        bytes.take(window.size() - left);
        if (p >= end) break;
        // At the window's edge, the file's end or past the buffer: one byte as next_pcx_byte
        // gives it.
        const std::uint8_t value = next_byte(run.count, run.byte, run.ended, read);
        if (p < stored_end) out[p] = value;
        ++p;
        owed();
    }
}

}  // namespace background
