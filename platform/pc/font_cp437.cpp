// Code page 437 to Unicode as the build finds it: iconv for the printable codes, the PC's graphic
// symbols for the codes iconv gives as control characters. The program has the table built in.
#include <iconv.h>

#include <array>
#include <cstdint>

#include "platform/pc/font.hpp"
#include "platform/pc/run_time_error.hpp"

namespace platform {

namespace {

// What the PC shows for codes 1..31.
constexpr std::array<char32_t, 31> kControlSymbols{
    U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼', U'►',
    U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼'};
constexpr char32_t kHouse = U'⌂';  // code 127

char32_t convert(iconv_t cd, std::uint8_t code) {
    char in_byte = static_cast<char>(code);
    std::array<unsigned char, 4> out{};
    char* in_ptr = &in_byte;
    std::size_t in_left = 1;
    char* out_ptr = reinterpret_cast<char*>(out.data());
    std::size_t out_left = out.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1) ||
        out_left != 0) {
        return 0;
    }
    return static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) |
                                 (static_cast<std::uint32_t>(out[3]) << 24));
}

}  // namespace

std::array<char32_t, 256> cp437_table_from_iconv() {
    std::array<char32_t, 256> table{};
    iconv_t cd = iconv_open("UTF-32LE", "CP437");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        raise(ErrorCode::DeviceIoError, "code page 437 conversion (iconv) not available");
    }
    for (int c = 32; c < 256; ++c) {
        if (c != 127)
            table[static_cast<std::size_t>(c)] = convert(cd, static_cast<std::uint8_t>(c));
    }
    iconv_close(cd);
    for (int c = 1; c < 32; ++c) table[static_cast<std::size_t>(c)] = kControlSymbols[c - 1];
    table[127] = kHouse;
    return table;
}

}  // namespace platform
