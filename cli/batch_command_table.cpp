// The table of batch commands: names, options, and the help texts that `vgapal COMMAND --help`
// and the manual page are both written from.
#include "cli/batch_command_list.hpp"
#include "cli/help_text.hpp"
#include "interchange/file_formats.hpp"

namespace cli {

namespace {

// The options more than one command tells alike (made when asked for: a static string would
// be made before main, where a lack of memory cannot be reported).
HelpEntry no_clobber() {
    // Comes into the help through writing() and batch_write_options(). remap_help() words its own
    // -n, because there the output is FILE itself unless -o names another, and put_help() lists
    // none, as the row of palette put accepts no -n. A change of this wording therefore does not
    // reach remap's text.
    return {"-n, --no-clobber",
            "keep an output file that exists, also one that another run of "
            "the program writes meanwhile (outputs are replaced otherwise)"};
}

// put_help() and remap_help() call this directly, since their lists do not go through writing().
// The names go to standard error so that they cannot mix with a picture or palette that the same
// command writes on standard output.
HelpEntry verbose() {
    return {"-v, --verbose", "name each file written (and, with -n, each kept) on standard error"};
}

// Serves export and print, whose operand the help calls PALETTE. get_help() and put_help() spell
// out --raw for themselves: their operand is called FILE, get lets --levels 8 change how the bytes
// are read, and put writes into those bytes instead of reading them. The 768 bytes are 256 entries
// of three levels.
HelpEntry raw_palette() {
    return {"--raw",
            "PALETTE is a palette file whatever its content: its palette is its last "
            "768 bytes"};
}

// The first extension of the format --format calls `word`, as the help names it.
std::string extension_of(const char* word) {
    // The result of the lookup is used without a test, so `word` must be one that
    // palette_format_named() knows and its format must have at least one extension; the callers
    // here pass "paintnet" and "act". Returning a std::string is what lets the callers join it to
    // the literals around it with +.
    return interchange::palette_format_named(word)->extensions[0];
}

// A command's own options, then those of every command that writes files.
std::vector<HelpEntry> writing(std::vector<HelpEntry> options) {
    // The list is taken by value, so a caller can hand over a braced list and these two entries
    // land behind the command's own. This fills the help alone: "-n" and "-v" must also stand in
    // the command's options in batch_command_table(), or the help would offer options that are not
    // in the list handed to the parser.
    options.push_back(no_clobber());
    options.push_back(verbose());
    return options;
}

// command_help() later passes the description through wrapped_text() and the options through
// entry_list(), so no line is broken by hand here; a \n in the text ends a paragraph. Adjacent
// literals are joined with nothing between them, so a piece that ends in the middle of a sentence
// must carry its own blank, or two words run together.
CommandHelp import_help() {
    // Comparing at 6 bits makes four neighbouring 8-bit levels equal: 188, 189, 190 and 191 all
    // divide to 47. For --nearest, a pixel of 6-bit levels 10 20 30 is at 1 + 0 + 4 = 5 from an
    // entry 11 20 32 and at 0 + 9 + 0 = 9 from 10 23 30, so the first is taken.
    return {
        "Converts each background picture of 1200 x 47 pixels to a DZV background beside "
        "it, with the picture's name and the extension DZV, or to OUT. PICTURE - reads "
        "standard input and writes standard output unless -o names a file.\n"
        "By colour index (no --palette): an 8-bit PCX picture or an indexed PNG, its colour "
        "indices taken as they stand, byte for byte as the menu's Import background writes "
        "them; a picture of another size or depth is refused with the import's message. A "
        "picture whose palette is not 256 colours, or differs from the palette file (PRC) "
        "of its name beside it, gets a warning on standard error naming both: a paint "
        "program may have dropped or reordered its colours.\n"
        "By colour (--palette PRC): a PNG of any colour type or a PCX picture of any depth; "
        "each pixel becomes the entry of PRC's palette of the same colour, compared at 6 "
        "bits (8-bit levels divided by 4). A pixel takes its own index when that entry has "
        "its colour, else the lowest entry of the colour. A pixel whose colour PRC lacks "
        "fails the picture with the number of such pixels and the position and colour of "
        "the first.",
        writing({
            {"-o, --output OUT",
             "the DZV file to write (one picture; - is standard "
             "output), or a directory to write the DZV files into"},
            {"--palette PRC",
             "import by colour with the palette of PRC (a palette file, or "
             "any palette 'palette put' reads)"},
            {"--nearest",
             "with --palette: a pixel whose colour PRC lacks takes the nearest "
             "entry (the least sum of the squared differences of the 6-bit "
             "red, green and blue levels; the lowest entry among equals), and "
             "the number of pixels so moved is reported on standard error"},
            {"--format dzv", "the format of OUT when its name does not end in .dzv"},
        })};
}

// The widening told here is undone exactly by the division by 4 that import describes: 47 becomes
// 4 x 47 + 3 = 191, and 191 / 4 is 47 again with the remainder dropped. 63 becomes 255, full
// brightness, and 0 is kept apart because the formula would make it 3 and black would turn grey.
// The texts of get, put and remap rest on the same rule, so a change of it must be made in all of
// them.
CommandHelp export_help() {
    // raw_palette() stands last in this list, and writing() then adds -n and -v behind it. The
    // --format entry tells of standard output because a name of - has no extension from which the
    // format could be chosen.
    return {
        "Writes the background coloured by the palette of PALETTE as the menu's Export "
        "background does: an 8-bit PCX picture of 1200 x 47 pixels beside PALETTE, with its "
        "name and the extension PCX, or the picture -o names. The background is the DZV "
        "file of PALETTE's name unless --background names one. PALETTE is a palette file "
        "(its last 768 bytes) or any palette 'palette get' reads (8-bit levels divided by "
        "4; entries a palette of fewer colours lacks are black); a file that holds no "
        "palette (a DZV background, a description file) is refused. 6-bit levels are "
        "widened to 8 bits as 0 to 0 and v to 4v + 3; a level above 63 is refused.\n"
        "Each of several palettes is exported with the DZV file of its own name, and OUT, "
        "if given, must be a directory. PALETTE - reads standard input (with --background) "
        "and writes standard output unless -o names a file.",
        writing({
            {"--background DZV",
             "the background to use (- is standard input); one "
             "palette only, and a palette read from standard input "
             "needs it"},
            {"-o, --output OUT",
             "the picture to write (one palette; - is standard "
             "output), or a directory to write the pictures into; its "
             "extension, .pcx or .png, chooses the format (another is "
             "refused)"},
            {"--format pcx|png",
             "the picture's format where the extension cannot tell: "
             "the export task's PCX, or an indexed PNG of the same "
             "pixels and colours; standard output gets a PCX without "
             "it"},
            raw_palette(),
        })};
}

// The description is put together at run time: the compiler first joins the adjacent literals,
// then + adds the std::string of extension_of() and the literals after it. That extension and the
// lists in the -o and --format entries come from interchange, so these parts follow the formats
// known there, while the rest of the prose has to be kept in step by hand.
CommandHelp get_help() {
    // On a swatch sheet colour 200 is in column 200 mod 16 = 8 and row 200 div 16 = 12, so its 16
    // x 16 square begins at pixel x 128, y 192. An ACT palette of 772 bytes is the 768 bytes of
    // 256 colours with 4 bytes more, which is how a palette of fewer colours can keep its count
    // there although the colour area has a fixed size.
    return {
        "Writes the palette of FILE in another tool's format. FILE (- for standard input) "
        "is any file with a palette in its last 768 bytes (a PRC palette file, the title "
        "file), or a GIMP, JASC-PAL, RIFF or ACT palette, a hex list (RRGGBB a line), a "
        "paint.net palette (AARRGGBB a line, ; comments), ASE or ACO swatches, a PCX picture "
        "or a PNG picture with a palette, or a palette picture (a PNG of one pixel a colour, "
        "one pixel high and at most 256 wide), told by its content (a hex list or a JASC-PAL "
        "palette named " +
            extension_of("paintnet") +
            " is what its lines say; see 'vgapal palette put --help' for the "
            "levels of raw palettes). Text palettes are read with or without a UTF-8 byte order "
            "mark. ASE swatches are read group after group in their order, RGB and grey ones (a "
            "CMYK or LAB swatch is refused, named); ACO swatches of version 1, 2 or both, the "
            "names from version 2.\n"
            "A PCX picture of 8 bits in one plane has the 256 colours after the marker 12 "
            "before its last 768 bytes; one of 1, 2 or 4 bits in up to 4 planes the first 2, 4, "
            "8 or 16 colours of its header's map (version 3, which has no map, or a map of one "
            "colour: the display's standard colours, black and white, the CGA's or the EGA's). "
            "A true-colour PCX (8 bits in 3 or 4 planes) or PNG picture has no palette and is "
            "refused, as are DZV backgrounds, description files and files shorter than 768 "
            "bytes that are none of these.\n"
            "6-bit levels become 8-bit ones as the export widens them (0 stays 0, v becomes "
            "4v + 3). In a GIMP palette the lines of the description file beside FILE (its name "
            "with the extension CDT) name the colours. A palette of fewer than 256 colours "
            "keeps its count in a GIMP, JASC-PAL, RIFF or ACT palette (an ACT of 772 bytes, "
            "with its count); a raw palette is always 768 bytes and a swatch sheet 256 colours, "
            "the entries a palette of fewer colours lacks 0 (black). A swatch sheet is a 256 x "
            "256 indexed PNG of 16 x 16 swatches, colour i in column i mod 16 and row i div 16.",
        writing({
            {"-o, --output OUT",
             "the file to write, its format chosen by the extension: " +
                 interchange::palette_extensions_text() +
                 "; another extension is refused. Without -o, or with -o -, the palette "
                 "goes to standard output, as a GIMP palette unless --format says otherwise"},
            {"--format NAME", interchange::palette_words_text(true) + ", whatever the "
                                                                      "extension"},
            {"--levels 6|8", "the width of the levels of a raw FILE"},
            {"--raw",
             "FILE is a palette file whatever its content: its last 768 bytes, "
             "6-bit levels unless --levels 8"},
            {"--plain",
             "nothing that depends on where FILE lies: the title \"palette\" and every "
             "colour named Index N, whatever description file is beside FILE, so that the "
             "same colours always give the same text (for git's textconv: see "
             "docs/mod-palette-work.md)"},
        })};
}

// The list is not passed through writing(): put changes FILE in place and its row in
// batch_command_table() has neither -o nor -n, so verbose() is added alone. The kinds of file
// named here are a second telling of those in get_help(); a format added to one text needs a look
// at the other, since put says that it takes any SOURCE that get reads.
CommandHelp put_help() {
    // The warning about lost low bits matters because the way back cannot restore them: 190
    // becomes 47, and 47 is widened to 191. The width of a raw file of 768 bytes is told by the
    // name first and by the content after that. By this text a level of 64 under one of the 6-bit
    // extensions is refused, while under another name the same level makes the whole file one of
    // 8-bit levels.
    return {
        "Puts the palette of SOURCE (any file 'palette get' reads) into FILE where FILE's "
        "own kind, told by its content, keeps its colours: a palette file (a PRC, or any "
        "file of 768 bytes or more that is none of the kinds below) in its last 768 bytes, "
        "the bytes in front untouched; a PCX picture in its 256 colours after the marker "
        "12, or in its header's map for 16 colours or fewer; a PNG picture in its PLTE "
        "chunk (its CRC made anew), every other chunk byte for byte; a GIMP, JASC-PAL, "
        "RIFF, ACT or paint.net palette, a hex list or ASE or ACO swatches rewritten in its "
        "own format, one that names its colours keeping its names, a GIMP palette the lines "
        "in front of its colours. A DZV background, a description file, a file "
        "shorter than 768 bytes or a picture without a palette of its own (a true-colour "
        "picture, a PCX of version 3) is refused and left as it was.\n"
        "A SOURCE with fewer colours than FILE leaves the other entries as they were; of "
        "one with more colours than FILE holds (a 16-colour PCX, a PNG picture's palette) "
        "the rest are left out, with a warning. FILE is replaced only when the new one is "
        "complete. FILE - reads standard input and writes the result to standard output.\n"
        "Levels: a palette file holds 6-bit levels: 8-bit levels are divided by 4 as the "
        "PCX reader divides them, the remainder dropped (191 becomes 47, 255 becomes 63), and "
        "a warning says how many levels lost their low bits. Into a file of 8-bit levels the "
        "source's 8-bit levels go as they stand, and 6-bit "
        "ones are widened (0 stays 0, v becomes 4v + 3). GIMP, JASC-PAL, RIFF, paint.net and "
        "ACT palettes (an ACT by the extension " +
            extension_of("act") +
            " or by its size of 772 bytes), hex lists, "
            "ASE and ACO swatches and PNG and PCX pictures hold 8-bit levels. A raw file of "
            "exactly 768 bytes holds 6-bit levels when it is named " +
            interchange::six_bit_extensions_text() +
            "; otherwise it holds 8-bit levels when any "
            "level is above 63 and 6-bit ones when none is. A longer file holds its 6-bit "
            "palette in its last 768 bytes. A 6-bit level above 63 is refused with its entry "
            "and value, and nothing is written.",
        {
            {"--from SOURCE", "the palette to put in (- is standard input)"},
            {"--levels 6|8",
             "the width of the levels of a raw SOURCE, whatever its name "
             "and content"},
            {"--raw",
             "FILE is a palette file whatever its content: the palette goes into "
             "its last 768 bytes as 6-bit levels"},
            {"--names",
             "also write the colour names of a SOURCE that names its colours (a GIMP "
             "palette, ASE or ACO swatches) into the description "
             "file beside FILE (its name with the extension CDT): 256 lines of "
             "40 characters, cut or filled with blanks, in code page 437 (a "
             "character it lacks becomes ?), with CR LF ends; lines beyond "
             "SOURCE's colours keep what the file had. FILE and the description "
             "file are replaced together. Into a FILE that names its colours (a "
             "GIMP palette, ASE or ACO swatches) the names go into FILE itself; "
             "any other FILE that is not a palette file refuses --names"},
            verbose(),
        }};
}

// Five entries to a line make 51 full lines and a last line with one entry, as 256 = 51 x 5 + 1.
// Since the title holds the full path and the time, two printouts of one palette differ in that
// line even when the table is the same.
CommandHelp print_help() {
    // The -o entry states the default because it differs from that of export and import: without
    // -o the printout goes to standard output, where those two write a file beside the input.
    return {
        "Writes the printout of the palette of PALETTE that F6 of the palette editor sends "
        "to the printer: a title line with the file's full path and the date and time of "
        "the clock, a table of the 256 entries, five to a line, and a form feed. PALETTE is "
        "a palette file or any palette 'palette get' reads, its levels in 6 bits (8-bit "
        "ones divided by 4; entries a palette of fewer colours lacks are 0); a file that "
        "holds none is refused. PALETTE - reads standard input.",
        writing({
            {"-o, --output OUT",
             "the file to write (by default, and with -o -: standard "
             "output)"},
            raw_palette(),
        })};
}

// info writes no files, so its list does not go through writing() and --json is its one option, as
// in its table row. The quotes inside the literals are escaped so that the user sees the JSON as
// the command prints it.
CommandHelp info_help() {
    // The schema version in this text is plain text, tied by nothing here to the code that prints
    // the JSON, so a new version there needs an edit here too. It is 2 for info, while the texts
    // of remap, usage, check and diff give 1: the commands count their versions separately.
    return {
        "Tells what each file is, told by its content, and what it holds: the header fields "
        "of a PCX picture and whether it can be imported, the size, decoded length and "
        "colours used of a DZV background, the header of a PNG picture, the entries a DZV "
        "or an indexed picture uses with the pixels of each (entry_pixels), the levels of a "
        "palette (6-bit or 8-bit, and how that was told) and whether they fit in 6 bits, "
        "and the line count of a description file (also of the one beside a palette file). "
        "FILE - reads standard input.",
        {
            {"--json",
             "one JSON object, {\"schema_version\": 2, \"files\": [...]}, with an "
             "object per FILE in order; a file that failed is {\"file\": NAME, "
             "\"error\": MESSAGE}. The output is strict JSON whatever the names: "
             "bytes of a name that are not valid UTF-8 read as U+FFFD, and such a "
             "text field is followed by the same field with _hex added, the exact "
             "bytes in hexadecimal (file_hex beside file). docs/commands.md in "
             "the source tells every field"},
        }};
}

// What remap, usage and check read.
constexpr const char* kIndexedFiles =
    "DZV backgrounds, PCX pictures of colour indices and indexed PNG pictures, in any mix";

// The rule has three steps in a fixed order: the same entry, the lowest entry of equal levels, the
// least distance. If an entry 17 of OLD has the levels 10 20 30, and in NEW only the entries 5 and
// 40 have them, it goes to 5. If NEW has no such colour, 11 20 32 at a distance of 1 + 0 + 4 = 5
// wins over 10 23 30 at 9. --map is told to win over all of this.
CommandHelp remap_help() {
    // -n and -v are listed by hand instead of by writing(). Without -o the output is FILE, which
    // exists already, so keeping an existing output means that nothing is written and the option
    // serves as a trial run; the general wording of no_clobber() would not tell the user that.
    return {
        "Rewrites each FILE, a DZV background, an 8-bit PCX picture or an indexed PNG "
        "picture, so that every pixel keeps its colour when its palette OLD is replaced by "
        "NEW: each entry FILE uses goes to the entry of NEW with the same 6-bit levels (the "
        "same entry when its levels are the same, else the lowest such entry), else to the "
        "entry at the least squared distance of the red, green and blue levels (the lowest "
        "among equals). Entries of OLD of one colour go where that colour goes, never by "
        "their number. A PCX or PNG picture gets NEW as its palette (8-bit levels as the "
        "export widens them). OLD and NEW are any palettes 'palette get' reads.\n"
        "FILE is replaced in place as 'palette put' replaces a file: only by a complete new "
        "one. A line a file on standard output tells how many pixels changed entry, how many "
        "of the entries it uses found no equal colour in NEW, and the largest squared "
        "distance of those. FILE - reads standard input and writes standard output (the "
        "line then goes to standard error).",
        {
            {"--from OLD", "the palette FILE is drawn in"},
            {"--to NEW", "the palette FILE is to be drawn in"},
            {"--avoid RANGES", "entries never moved to, as 0-15,255"},
            {"--exact",
             "a FILE that uses an entry without an equal colour in NEW fails (status 1) "
             "and is left as it was; the message lists those entries"},
            {"--map MOVES", "moves that win over the matching, as 3:40,4:41 (entry 3 to 40)"},
            {"-o, --output OUT", "the file to write (one FILE; - is standard output)"},
            {"--json",
             "the lines as one JSON object, {\"schema_version\": 1, \"files\": [...]}, "
             "each file with its counts and the move of every entry it uses (entry, to, "
             "distance, pixels)"},
            {"-n, --no-clobber",
             "keep an output file that exists: every FILE in place, so that the lines tell "
             "what remap would do and nothing is written"},
            verbose(),
        }};
}

CommandHelp usage_help() {
    // kIndexedFiles is a pointer and not a literal, so the compiler cannot join it to the text
    // beside it, and two pointers cannot be added. Making the first piece a std::string turns each
    // + after it into a joining of strings. In the JSON example "free" and "free_ranges" carry the
    // same ranges, once as text and once as numbers, both with their last entry included: 17-31 is
    // 15 entries.
    return {std::string("Tells which palette entries the pixels of the FILEs (") + kIndexedFiles +
                ") use: for each entry used, how many of the FILEs use it and how many "
                "pixels; then the entries no FILE uses, as ranges (free: 17-31,200-254), the "
                "entries free to take for something new. A FILE that cannot be read is "
                "named on standard error (status 1) and the others are counted. FILE - reads "
                "standard input.",
            {
                {"--json",
                 "one JSON object, {\"schema_version\": 1, \"files\": [...], \"entries\": "
                 "[{\"entry\": 1, \"files\": 3, \"pixels\": 389}, ...], \"free\": "
                 "\"17-31,200-254\", \"free_ranges\": [{\"first\": 17, \"last\": 31}, ...]}"},
            }};
}

CommandHelp check_help() {
    // The first piece is a std::string for the same reason as in usage_help(). A status of 1
    // covers both a pixel outside RANGES and a FILE that could not be read, so a script that must
    // tell them apart has to look at the output as well. In the JSON example entry 17 is reported
    // because the allowed range 0-15 ends before it.
    return {std::string("Tells every pixel of the FILEs (") + kIndexedFiles +
                ") on an entry outside RANGES: per file and entry, how many pixels and where "
                "the first one is (x and y counted from the top left). Nothing is written "
                "for a file whose pixels are all on allowed entries. The exit status is 1 "
                "when any pixel is outside (or a FILE cannot be read) and 0 when none is, so "
                "that a mod's scripts and CI can run it.",
            {
                {"--allowed RANGES", "the entries the pixels may use, as 0-15,32-239"},
                {"--json",
                 "one JSON object, {\"schema_version\": 1, \"allowed\": \"0-15\", "
                 "\"files\": [...]}, each file with outside_pixels and outside: "
                 "[{\"entry\": 17, \"pixels\": 40, \"x\": 5, \"y\": 0}, ...]"},
            }};
}

// The statuses told here depart from batch_exit_status_text(): 1 is a normal answer, and trouble
// is 2. run_batch() hands on the value that batch_diff returns, but turns an exception that leaves
// it into 1 unless it is a BatchUsageError. Trouble with a file therefore has to be caught and
// returned as 2 by the command itself, or it would read as "the palettes differ".
CommandHelp diff_help() {
    // Whether two levels count as different depends on both palettes: 188 and 191 differ when A
    // and B both hold 8-bit levels, but against a palette of 6-bit levels each of them is compared
    // as 47.
    return {
        "Lists the entries whose levels differ between the palettes A and B (any palettes "
        "'palette get' reads), one a line: ENTRY r g b -> r g b, then the entry's text (the "
        "line of the description file beside a palette file, or the colour's name in a "
        "palette that names its colours); a text that changed too is marked * and shown as "
        "* OLD -> NEW. Two palettes of 8-bit levels are compared as they are, others at 6 "
        "bits (8-bit levels divided by 4); an entry only one of them has shows as none. The "
        "exit status is that of diff(1): 0 when the palettes are equal, 1 when they differ, "
        "2 on trouble.",
        {
            {"--json",
             "one JSON object, {\"schema_version\": 1, \"a\": A, \"b\": B, \"levels\": "
             "\"6-bit\", \"equal\": false, \"entries\": [{\"entry\": 17, \"a_red\": 12, "
             "..., \"a_text\": ..., \"b_text\": ..., \"text_changed\": true}, ...]}"},
        }};
}

}  // namespace

// Gives the same two entries, in the same order, that writing() puts at the end of a command's
// list, for a caller that needs them without a command. The reference stays valid until the
// program ends.
const std::vector<HelpEntry>& batch_write_options() {
    // A static inside a function is made at the first call, after main has begun, which is the
    // rule told above no_clobber(). If making it throws for lack of memory, it counts as not made
    // and the next call tries again.
    static const std::vector<HelpEntry> options{no_clobber(), verbose()};
    return options;
}

// batch_commands_help() sets this behind "Exit status of a command: ", so it must go on from a
// colon. The numbers are those of kBatchDone, kBatchFailed and kBatchUsage, written out by hand;
// check and diff tell their own meaning of 1 in their help.
const char* batch_exit_status_text() {
    return "0 when the command is done (also when -n kept every output); 1 when it failed for "
           "a file (the other files are still done); 2 for wrong arguments, and then nothing "
           "is written.";
}

// A row holds the name, the options handed to the parser, the synopsis, the help and the function
// to run. The three tellings of the options are not compared by any code here, so a new option
// must be added to the list, the synopsis and the help alike. A name of two words has one blank
// between them, at which find_command() splits it, and the order of the rows is the order in the
// printed list of commands.
const std::vector<BatchCommand>& batch_command_table() {
    // The first call runs every help builder, even when a single command is wanted. find_command()
    // gives out pointers to these rows, which hold good because the vector is const and lives
    // until the program ends. Options with two spellings stand here in their short form, such as
    // "-o" for --output, the same keys that BatchArguments uses.
    static const std::vector<BatchCommand> table{
        {"import",
         {"-o", "--palette", "--nearest", "--format", "-n", "-v"},
         "import PICTURE... [--palette PRC [--nearest]] [-o OUT] [--format dzv] [-n] [-v]",
         import_help(),
         batch_import},
        {"export",
         {"-o", "--background", "--format", "--raw", "-n", "-v"},
         "export PALETTE... [--background DZV] [-o OUT] [--format pcx|png] [--raw] [-n] [-v]",
         export_help(),
         batch_export},
        {"palette get",
         {"-o", "--format", "--levels", "--raw", "--plain", "-n", "-v"},
         "palette get FILE [-o OUT] [--format NAME] [--levels 6|8] [--raw] [--plain] [-n] [-v]",
         get_help(),
         batch_palette_get},
        {"palette put",
         {"--from", "--levels", "--raw", "--names", "-v"},
         "palette put FILE --from SOURCE [--levels 6|8] [--raw] [--names] [-v]",
         put_help(),
         batch_palette_put},
        {"print",
         {"-o", "--raw", "-n", "-v"},
         "print PALETTE [-o OUT] [--raw] [-n] [-v]",
         print_help(),
         batch_print},
        {"info", {"--json"}, "info FILE... [--json]", info_help(), batch_info},
        {"remap",
         {"--from", "--to", "--avoid", "--exact", "--map", "-o", "--json", "-n", "-v"},
         "remap FILE... --from OLD --to NEW [--avoid RANGES] [--exact] [--map MOVES] [-o OUT] "
         "[--json] [-n] [-v]",
         remap_help(),
         batch_remap},
        {"usage", {"--json"}, "usage FILE... [--json]", usage_help(), batch_usage},
        {"check",
         {"--allowed", "--json"},
         "check FILE... --allowed RANGES [--json]",
         check_help(),
         batch_check},
        {"diff", {"--json"}, "diff A B [--json]", diff_help(), batch_diff},
    };
    return table;
}

}  // namespace cli
