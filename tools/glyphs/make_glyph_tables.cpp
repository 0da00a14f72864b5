// Build step: writes the program's built-in glyph tables (C++ source) from the console fonts of
// console-setup-linux, so the program itself reads no font file and needs no font package.
// Usage: make_glyph_tables FONT_DIR OUTPUT.cpp
#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>

#include "platform/pc/font.hpp"

namespace {

// Writes one aggregate initializer line per character code, rows in index order, so a glyph's
// position in the table is its code. `height` must fit both the rows held in `set` and the element
// type named by `type`.
void write_table(std::ostream& out, const char* type, const char* name, int height,
                 const platform::GlyphSet& set) {
    out << "const std::array<" << type << ", 256> " << name << "{{\n";
    for (std::size_t code = 0; code < 256; ++code) {
        out << "    {{{";
        for (int row = 0; row < height; ++row) {
            // Two padded digits make "0x0A" out of 10: four characters and a terminator, well
            // within the buffer.
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", set.rows[code][static_cast<std::size_t>(row)]);
            out << (row == 0 ? "" : ", ") << hex;
        }
        out << "}}},  // " << code << "\n";
    }
    out << "}};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_glyph_tables FONT_DIR OUTPUT.cpp\n";
        return 2;
    }
    try {
        // Both sizes are loaded before the output is opened, so an exception from either load
        // leaves an existing output file as it was.
        const platform::GlyphSet eight = platform::load_glyph_set(argv[1], 8);
        const platform::GlyphSet sixteen = platform::load_glyph_set(argv[1], 16);
        std::ofstream out(argv[2], std::ios::binary);
        out << "// Made by tools/glyphs/make_glyph_tables from the console fonts in " << argv[1]
            << ".\n#include \"platform/pc/font.hpp\"\n\nnamespace platform {\n\n";
        write_table(out, "Glyph8", "kBuiltInGlyphs8", 8, eight);
        write_table(out, "Glyph16", "kBuiltInGlyphs16", 16, sixteen);
        out << "}  // namespace platform\n";
        // Streams don't throw by default and a failed state sticks, so this test also catches a
        // failed open.
        if (!out) {
            std::cerr << "make_glyph_tables: cannot write " << argv[2] << "\n";
            return 1;
        }
    } catch (const std::exception& error) {
        std::cerr << "make_glyph_tables: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
