// What info tells of a file (info_record.hpp) written as text or as JSON, and the fields of each
// kind of file that is not a palette file (PCX and PNG pictures, DZV backgrounds, description
// files) and of any palette's levels.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "interchange/exchange_palette.hpp"
#include "interchange/info_record.hpp"

namespace interchange {

// The levels of a palette, red, green, blue of each colour in turn: their width and how it was
// told, the largest, and whether they fit in 6 bits. 8-bit levels fit when each is one the
// export's widening gives, so dividing by 4 and widening keeps it.
void add_levels(InfoRecord& record, const std::vector<std::uint8_t>& levels, bool eight_bit,
                const std::string& told_by);
std::vector<std::uint8_t> levels_of(const ExchangePalette& palette);

// The header fields, whether it can be imported, and the palette's levels (or palette_error).
void describe_pcx(InfoRecord& record, std::span<const std::uint8_t> bytes);
// Whether the header is right, how much it decodes to, and the colours it uses.
void describe_dzv(InfoRecord& record, std::span<const std::uint8_t> bytes);
// The header, whether it can be imported, and its palette's levels when it has one.
void describe_png(InfoRecord& record, std::span<const std::uint8_t> bytes);
void describe_descriptions(InfoRecord& record, std::span<const std::uint8_t> bytes);

// {"schema_version": 2, "files": [{...}, ...]}: one object per record, in order; strict JSON
// whatever the bytes of the texts (see json_text.hpp), a text that is not UTF-8 followed by
// KEY_hex.
std::string as_json(const std::vector<InfoRecord>& records);
// One record as a JSON object, its lists of records as arrays of objects (strict JSON as above).
std::string as_json_object(const InfoRecord& record);
// The field "file" on a line of its own, every other one as "  key: value".
std::string as_text(const InfoRecord& record);

}  // namespace interchange
