// The table of batch commands: names, options and help texts.
#include "cli/batch_command_list.hpp"

namespace shell {

const std::vector<BatchCommand>& batch_command_table() {
    static const std::vector<BatchCommand> table{
        {"import",
         {"-o"},
         "import PICTURE... [-o OUT]",
         "Converts each background picture of 1200 x 47 pixels with one colour index per pixel\n"
         "(an 8-bit PCX picture, or an indexed PNG) to a DZV background beside it, with the\n"
         "picture's name and the extension DZV, exactly as the menu's Import background does.\n"
         "A picture of another size or depth is refused and nothing is written for it.\n"
         "  -o OUT   the DZV file to write (one picture), or a directory to write the DZV\n"
         "           files into\n",
         batch_import},
        {"export",
         {"-o", "--background"},
         "export PALETTE... [--background DZV] [-o OUT]",
         "Writes the background coloured by the palette of PALETTE (the last 768 bytes of the\n"
         "file) as the menu's Export background does: an 8-bit PCX picture of 1200 x 47 pixels\n"
         "beside PALETTE, with its name and the extension PCX. Each of several palettes is\n"
         "exported with the DZV file of its own name.\n"
         "  --background DZV   the background to use (default: the DZV file of PALETTE's name);\n"
         "                     one palette only\n"
         "  -o OUT             the picture to write (one palette), or a directory to write the\n"
         "                     pictures into; a name ending in .png gives an indexed PNG with\n"
         "                     the same pixels and colours\n",
         batch_export},
        {"palette get",
         {"-o"},
         "palette get FILE [-o OUT]",
         "Writes the palette of FILE in another tool's format. FILE is any file with a palette in\n"
         "its last 768 bytes (a PRC palette file, the title file), or a GIMP, JASC-PAL or ACT\n"
         "palette, a PCX picture or an indexed PNG. 6-bit levels become 8-bit ones as the export\n"
         "widens them (0 stays 0, v becomes 4v + 3). In a GIMP palette the lines of the\n"
         "description file beside FILE (its name with the extension CDT) name the colours.\n"
         "  -o OUT   the file to write, its format chosen by the extension: .gpl (GIMP), .pal\n"
         "           (JASC-PAL), .act (ACT), .raw or .vga (768 bytes of 6-bit levels), .png\n"
         "           (a swatch sheet of 16 x 16 colours). Without -o, or with -o -, a GIMP\n"
         "           palette goes to standard output.\n",
         batch_palette_get},
        {"palette put",
         {"--from"},
         "palette put FILE --from SOURCE",
         "Replaces the palette in the last 768 bytes of FILE by the palette of SOURCE (any file\n"
         "'palette get' reads). 8-bit levels are divided by 4 as the PCX reader divides them; a\n"
         "SOURCE with fewer than 256 colours leaves the other entries as they were. The bytes in\n"
         "front of the palette are untouched, and FILE is replaced only when the new one is\n"
         "complete.\n"
         "  --from SOURCE   the palette to put in\n",
         batch_palette_put},
        {"print",
         {"-o"},
         "print PALETTE [-o OUT]",
         "Writes the printout of the palette of PALETTE that F6 of the palette editor sends to\n"
         "the printer: a title line with the date and time of the clock, a table of the 256\n"
         "entries, and a form feed.\n"
         "  -o OUT   the file to write (default: standard output)\n",
         batch_print},
        {"info",
         {"--json"},
         "info FILE... [--json]",
         "Tells what each file is and holds: the header fields of a PCX picture, the size and the\n"
         "colours used of a DZV background, the header of a PNG picture, the levels of a palette\n"
         "and whether they fit in 6 bits, and the line count of a description file (also of the\n"
         "one beside a palette file).\n"
         "  --json   one JSON array with an object per file, for scripts\n",
         batch_info},
    };
    return table;
}

}  // namespace shell
