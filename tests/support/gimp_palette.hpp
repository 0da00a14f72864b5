// GIMP palettes of test colours for the tests of what takes a palette (a drop on the editor,
// palette put, print, export), written by the program's own writer: the reader has tests of its
// own, on texts as GIMP and others write them.
#pragma once

#include <string>
#include <vector>

#include "interchange/exchange_palette.hpp"

namespace testing_support {

// A GIMP palette titled `title` whose colour k is colours[k], named "TITLE k".
std::string gimp_palette(const std::vector<interchange::Rgb8>& colours, const std::string& title);

}  // namespace testing_support
