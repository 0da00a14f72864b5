// Palette seed files, written field by field.
#include "tools/fuzz_corpus/palette_seeds.hpp"

#include "interchange/aco_palette.hpp"
#include "interchange/ase_palette.hpp"
#include "interchange/hex_palette.hpp"
#include "interchange/little_endian.hpp"
#include "interchange/paint_net_palette.hpp"

namespace fuzz_corpus {

namespace {

// A RIFF palette of `count` colours, with an unknown chunk before its data chunk when asked.
Bytes riff(int count, bool other_chunk) {
    Bytes body{'P', 'A', 'L', ' '};
    if (other_chunk) {
        body.insert(body.end(), {'i', 'n', 'f', 'o'});
        interchange::append_dword(body, 3);
        body.insert(body.end(), {'a', 'b', 'c', 0});  // padded to an even size
    }
    body.insert(body.end(), {'d', 'a', 't', 'a'});
    interchange::append_dword(body, static_cast<std::uint32_t>(4 + 4 * count));
    body.insert(body.end(), {0x00, 0x03, static_cast<std::uint8_t>(count),
                             static_cast<std::uint8_t>(count >> 8)});
    for (int i = 0; i < count; ++i) {
        body.insert(body.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                 static_cast<std::uint8_t>(i * 3), 0});
    }
    Bytes out{'R', 'I', 'F', 'F'};
    interchange::append_dword(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes levels(std::size_t count, int step, int limit) {
    Bytes out(count);
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::uint8_t>((i * step) % limit);
    return out;
}

std::string gpl_of(const std::vector<std::string>& names) {
    std::string text = "GIMP Palette\nName: names\nColumns: 16\n#\n";
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += std::to_string(i) + " " + std::to_string(255 - i % 256) + " " +
                std::to_string(i * 7 % 256) + "\t" + names[i] + "\n";
    }
    return text;
}

// The palettes of palette sites, by the program's writers: `count` colours, named.
interchange::ExchangePalette site_palette(int count) {
    interchange::ExchangePalette palette;
    for (int i = 0; i < count; ++i) {
        palette.colours.push_back({static_cast<std::uint8_t>(i * 9),
                                   static_cast<std::uint8_t>(255 - i),
                                   static_cast<std::uint8_t>(i * 40)});
        palette.names.push_back(i % 3 == 0 ? "" : "Swatch \xC3\xA9 " + std::to_string(i));
    }
    return palette;
}

}  // namespace

Seeds palette_files() {
    std::string jasc256 = "JASC-PAL\r\n0100\r\n256\r\n";
    for (int i = 0; i < 256; ++i) {
        jasc256 += std::to_string(i) + " " + std::to_string(i / 2) + " " + std::to_string(255 - i) +
                   "\r\n";
    }
    Bytes act772 = levels(768, 5, 256);
    act772.insert(act772.end(), {0x00, 0x10, 0x00, 0x03});
    Bytes longer = levels(232, 1, 256);
    const Bytes six = levels(768, 1, 64);
    longer.insert(longer.end(), six.begin(), six.end());
    return {
        {"gpl", text_bytes("GIMP Palette\nName: x\n#\n255 0 0\tred\n0 0 255 blue\n")},
        {"gpl-columns-comments",
         text_bytes("GIMP Palette\r\nName: ramp\r\nColumns: 4\r\n# a comment\r\n\r\n  0   0   "
                    "0\tBlack\r\n 64  64  64\r\n128 128 128\tGrey 50%\r\n255 255 255\tWhite\r\n")},
        {"gpl-bom", text_bytes("\xEF\xBB\xBFGIMP Palette\nName: bom\n#\n1 2 3\tcaf\xC3\xA9\n")},
        {"gpl-too-many", text_bytes(gpl_of(std::vector<std::string>(300, "n")))},
        {"gpl-bad-line", text_bytes("GIMP Palette\n1 2\n")},
        {"jasc", text_bytes("JASC-PAL\r\n0100\r\n2\r\n1 2 3\r\n4 5 6\r\n")},
        {"jasc-256", text_bytes(jasc256)},
        {"jasc-short", text_bytes("JASC-PAL\n0100\n16\n1 2 3\n")},
        {"riff", riff(2, false)},
        {"riff-256-two-chunks", riff(256, true)},
        {"riff-no-data", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'P', 'A', 'L', ' '}},
        {"act-768", levels(768, 3, 256)},
        {"act-772", act772},
        {"raw-6-bit", six},
        {"raw-8-bit", levels(768, 7, 256)},
        {"last-768-of-1000", longer},
        {"short", levels(100, 1, 256)},
        {"act-771",
         [] {
             Bytes act = levels(768, 11, 256);
             act.insert(act.end(), {0x00, 0x10, 0xFF});
             return act;
         }()},
        {"gpl-rgba",
         text_bytes("GIMP Palette\nChannels: RGBA\n#\n255 0 0 128\tHalf red\n1 2 3 4\n")},
        {"hex", interchange::write_hex(site_palette(16))},
        {"hex-hash-crlf", text_bytes("#FF0000\r\n00ff00\r\n\r\n0000FF\r\n")},
        {"paint-net", interchange::write_paint_net(site_palette(96))},
        {"ase", interchange::write_ase(site_palette(20))},
        {"aco", interchange::write_aco(site_palette(20))},
    };
}

Seeds named_gimp_palettes() {
    std::vector<std::string> all(256);
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = "Colour number " + std::to_string(i);
    return {
        {"plain", text_bytes(gpl_of({"red", "Sky blue", "grey 50%"}))},
        {"utf8", text_bytes(gpl_of({"caf\xC3\xA9", "\xC3\x9C" + std::string("ber"),
                                    "\xE2\x98\xBA smile", "\xCE\xB1\xCE\xB2", "\xE4\xB8\xAD"}))},
        // The symbols code page 437 shows for its control codes.
        {"symbols", text_bytes(gpl_of({"\xE2\x98\xBA\xE2\x98\xBB\xE2\x99\xA5", "\xE2\x99\xAA note",
                                       "\xE2\x97\x99 bar", "\xE2\x86\x92 arrow", "\xE2\x8C\x82"}))},
        {"long-and-blank", text_bytes(gpl_of({std::string(60, 'L'), "", "   ", "\ttab",
                                              "x" + std::string(39, '.')}))},
        {"all-256", text_bytes(gpl_of(all))},
        {"unnamed", text_bytes("GIMP Palette\n#\n1 2 3\n4 5 6\n")},
    };
}

}  // namespace fuzz_corpus
