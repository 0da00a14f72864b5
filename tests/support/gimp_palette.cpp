// GIMP palettes of test colours.
#include "tests/support/gimp_palette.hpp"

#include "interchange/gpl_palette.hpp"

namespace testing_support {

std::string gimp_palette(const std::vector<interchange::Rgb8>& colours, const std::string& title) {
    interchange::ExchangePalette palette;
    palette.title = title;
    palette.colours = colours;
    // One name is added for each colour, keeping both lists the same length: the title Test gives
    // Test 0, Test 1 and so on.
    for (std::size_t k = 0; k < colours.size(); ++k)
        palette.names.push_back(title + " " + std::to_string(k));
    const std::vector<std::uint8_t> bytes = interchange::write_gpl(palette);
    return {bytes.begin(), bytes.end()};
}

}  // namespace testing_support
