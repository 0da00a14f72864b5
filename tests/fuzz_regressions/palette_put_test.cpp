// Inputs the fuzzers found for palette put, each kept as a case that must hold.
#include <gtest/gtest.h>

#include "interchange/exchange_palette.hpp"
#include "interchange/riff_palette.hpp"
#include "tests/support/batch_test_support.hpp"

namespace {

// A file named .pcx that is another kind (here a RIFF palette) is no PCX picture: palette get
// refused it, and palette put once rewrote it as what its content told.
TEST(FuzzRegressionPalettePut, AFileNamedPcxWithoutAPcxHeaderIsLeftAlone) {
    batch_test::Scratch s;
    interchange::ExchangePalette palette;
    palette.colours.assign(256, {255, 0, 0});
    const auto riff = interchange::write_riff_palette(palette);
    s.write("riff.pcx", riff);
    s.write_text("one.pal", "JASC-PAL\r\n0100\r\n1\r\n1 2 3\r\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"palette", "get", "riff.pcx"},
          {"palette", "put", "riff.pcx", "--from", "one.pal"}}) {
        const auto r = batch_test::run(args, s.dir);
        EXPECT_EQ(r.status, 1) << args[1];
        EXPECT_NE(r.errors.find("riff.pcx: is not a PCX picture: it has no PCX header"),
                  std::string::npos)
            << r.errors;
    }
    EXPECT_EQ(s.read("riff.pcx"), riff);
}

}  // namespace
