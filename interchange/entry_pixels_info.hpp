// info's list of the palette entries a background or an indexed picture uses: each entry with
// the number of pixels that use it, in entry order, entries no pixel uses left out.
#pragma once

#include <cstdint>
#include <span>

#include "interchange/info_record.hpp"

namespace interchange {

// The field entry_pixels for pixels of these colour indices.
void add_entry_pixels(InfoRecord& record, std::span<const std::uint8_t> indices);
// The same for a PCX or PNG picture whose pixels are colour indices and can be read to the last
// row; nothing is added for any other picture.
void add_picture_entry_pixels(InfoRecord& record, std::span<const std::uint8_t> bytes);

}  // namespace interchange
