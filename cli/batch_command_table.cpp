// The table of batch commands: names, options and help texts.
#include "cli/batch_command_list.hpp"
#include "cli/help_text.hpp"
#include "interchange/file_formats.hpp"

namespace cli {

namespace {

constexpr const char* kWriteOptions =
    "  -n, --no-clobber   keep an output file that exists (outputs are replaced otherwise)\n"
    "  -v, --verbose      name each file written on standard error\n";
constexpr std::size_t kGetColumn = 19;  // where the text of palette get's options begins

}  // namespace

const std::vector<BatchCommand>& batch_command_table() {
    static const std::string import_help =
        std::string(
            "Converts each background picture of 1200 x 47 pixels to a DZV background beside\n"
            "it, with the picture's name and the extension DZV. PICTURE - reads standard input\n"
            "and writes standard output unless -o names a file.\n"
            "By colour index (no --palette): an 8-bit PCX picture or an indexed PNG, its colour\n"
            "indices taken as they stand, exactly as the menu's Import background does. A picture\n"
            "whose palette is not 256 colours, or differs from the palette file (PRC) of its name\n"
            "beside it, gets a warning: a paint program may have dropped or reordered colours.\n"
            "By colour (--palette PRC): a PNG (indexed, RGB or grey) or a PCX picture of any\n"
            "depth; each pixel becomes the entry of PRC's palette of the same colour, compared at\n"
            "6 bits (8-bit levels divided by 4). A pixel whose colour PRC lacks fails the picture\n"
            "with the count of such pixels and the first one's position.\n"
            "  -o OUT          the DZV file to write (one picture; - is standard output), or a\n"
            "                  directory to write the DZV files into\n"
            "  --palette PRC   import by colour with the palette of PRC (a palette file or any\n"
            "                  palette 'palette put' reads)\n"
            "  --nearest       with --palette: a pixel whose colour PRC lacks takes the nearest\n"
            "                  entry (least sum of the squared differences of the 6-bit red,\n"
            "                  green and blue levels; the lowest entry among equals), and the\n"
            "                  number of pixels so moved is reported\n"
            "  --format dzv    the format of OUT when its name does not end in .dzv\n") +
        kWriteOptions;
    static const std::string export_help =
        std::string(
            "Writes the background coloured by the palette of PALETTE (the last 768 bytes of the\n"
            "file) as the menu's Export background does: an 8-bit PCX picture of 1200 x 47 pixels\n"
            "beside PALETTE, with its name and the extension PCX. Each of several palettes is\n"
            "exported with the DZV file of its own name. PALETTE - reads standard input (with\n"
            "--background) and writes standard output unless -o names a file.\n"
            "  --background DZV   the background to use (default: the DZV file of PALETTE's name;\n"
            "                     - is standard input); one palette only\n"
            "  -o OUT             the picture to write (one palette; - is standard output), or a\n"
            "                     directory to write the pictures into; its extension, .pcx or\n"
            "                     .png, chooses the format (another is refused); a PNG is indexed\n"
            "                     with the same pixels and colours\n"
            "  --format pcx|png   the format when the extension cannot tell\n") +
        kWriteOptions;
    static const std::string get_help =
        std::string(
            "Writes the palette of FILE in another tool's format. FILE (- for standard input) is\n"
            "any file with a palette in its last 768 bytes (a PRC palette file, the title file),\n"
            "or a GIMP, JASC-PAL, RIFF or ACT palette, a PCX picture or a PNG picture, told by\n"
            "its content (see 'vgapal palette put --help' for raw palettes). 6-bit levels become\n"
            "8-bit ones as the export widens them (0 stays 0, v becomes 4v + 3). In a GIMP\n"
            "palette the lines of the description file beside FILE (its name with the extension\n"
            "CDT) name the colours.\n") +
        option_help("-o OUT",
                    "the file to write, its format chosen by the extension: " +
                        interchange::palette_extensions_text() +
                        "; another extension is refused. Without -o, or with -o -, the palette "
                        "goes to standard output, as a GIMP palette unless --format says",
                    kGetColumn) +
        option_help("--format NAME",
                    interchange::palette_words_text(true) + ", whatever the extension",
                    kGetColumn) +
        "  --levels 6|8     the width of the levels of a raw FILE\n" + kWriteOptions;
    static const std::string put_help =
        "Replaces the palette in the last 768 bytes of FILE by the palette of SOURCE (any file\n"
        "'palette get' reads). 8-bit levels are divided by 4 as the PCX reader divides them; a\n"
        "SOURCE with fewer than 256 colours leaves the other entries as they were. The bytes in\n"
        "front of the palette are untouched, and FILE is replaced only when the new one is\n"
        "complete. FILE - reads standard input and writes the result to standard output.\n"
        "Levels: GIMP, JASC-PAL, RIFF and ACT palettes (an ACT by the extension .act or by its\n"
        "size of 772 bytes) and PNG and PCX pictures hold 8-bit levels. A raw file of exactly 768\n"
        "bytes holds 6-bit levels when it is named .raw, .vga or .prc; otherwise it holds 8-bit\n"
        "levels when any level is above 63 and 6-bit ones when none is. A longer file holds its\n"
        "6-bit palette in its last 768 bytes. A 6-bit level above 63 is refused with its entry\n"
        "and value, and nothing is written.\n"
        "  --from SOURCE   the palette to put in (- is standard input)\n"
        "  --levels 6|8    the width of the levels of a raw SOURCE, whatever its name and content\n"
        "  --names         also write the colour names of a GIMP SOURCE into the description\n"
        "                  file beside FILE (its name with the extension CDT): 256 lines of 40\n"
        "                  characters in code page 437, CR LF ends, lines beyond SOURCE's colours\n"
        "                  kept; FILE and the description file are replaced together\n"
        "  -v, --verbose   name each file written on standard error\n";
    static const std::string print_help =
        std::string(
            "Writes the printout of the palette of PALETTE that F6 of the palette editor sends to\n"
            "the printer: a title line with the date and time of the clock, a table of the 256\n"
            "entries, and a form feed. PALETTE - reads standard input.\n"
            "  -o OUT   the file to write (default, and -o -: standard output)\n") +
        kWriteOptions;
    static const std::vector<BatchCommand> table{
        {"import",
         {"-o", "--palette", "--nearest", "--format", "-n", "-v"},
         "import PICTURE... [--palette PRC [--nearest]] [-o OUT] [-n] [-v]",
         import_help.c_str(),
         batch_import},
        {"export",
         {"-o", "--background", "--format", "-n", "-v"},
         "export PALETTE... [--background DZV] [-o OUT] [--format pcx|png] [-n] [-v]",
         export_help.c_str(),
         batch_export},
        {"palette get",
         {"-o", "--format", "--levels", "-n", "-v"},
         "palette get FILE [-o OUT] [--format NAME] [--levels 6|8] [-n] [-v]",
         get_help.c_str(),
         batch_palette_get},
        {"palette put",
         {"--from", "--levels", "--names", "-v"},
         "palette put FILE --from SOURCE [--levels 6|8] [--names] [-v]",
         put_help.c_str(),
         batch_palette_put},
        {"print",
         {"-o", "-n", "-v"},
         "print PALETTE [-o OUT] [-n] [-v]",
         print_help.c_str(),
         batch_print},
        {"info",
         {"--json"},
         "info FILE... [--json]",
         "Tells what each file is and holds, told by its content: the header fields of a PCX\n"
         "picture, the size and the colours used of a DZV background, the header of a PNG\n"
         "picture, the levels of a palette (6-bit or 8-bit, and how that was told) and whether\n"
         "they fit in 6 bits, and the line count of a description file (also of the one beside\n"
         "a palette file). FILE - reads standard input.\n"
         "  --json   one JSON object {\"schema_version\": 1, \"files\": [...]} with an object per\n"
         "           file in order, a failed file as {\"file\": ..., \"error\": ...}; a byte of a\n"
         "           name that is not UTF-8 is written as \\udcXX (U+DC80 + the byte)\n",
         batch_info},
    };
    return table;
}

}  // namespace cli
