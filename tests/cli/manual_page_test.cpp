// The manual page documents every command with every option the command takes, and every option
// of the program, with the sections a Linux user looks for.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "cli/batch_command_list.hpp"
#include "cli/command_line.hpp"
#include "interchange/file_formats.hpp"

namespace {

// Reads the built manual page as one string and searches it for what the program's own tables and
// usage text list, so an option or format added there without documentation fails here. A page
// that cannot be opened reads as an empty string, which the first test rules out before searching.
// Sections run from one ".SS " heading to the next.
std::string manual_page() {
    std::ifstream in(std::string(VGAPAL_BINARY_DIR) + "/vgapal.1");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An option as roff writes it: each '-' escaped.
std::string in_roff(const std::string& option) {
    // A backslash is an ordinary character in this replacement format, where only '$' is special,
    // so --json becomes \-\-json.
    return std::regex_replace(option, std::regex("-"), "\\-");
}

TEST(ManualPage, DocumentsEveryCommandAndOption) {
    const std::string page = manual_page();
    ASSERT_FALSE(page.empty());
    for (const cli::BatchCommand& command : cli::batch_command_table()) {
        // The space after the name keeps a command from matching a longer name that begins with
        // it.
        EXPECT_NE(page.find(std::string(".SS ") + command.name + " "), std::string::npos)
            << command.name;
        const std::size_t at = page.find(std::string(".SS ") + command.name + " ");
        const std::size_t next = page.find(".SS ", at + 1);
        // For the last section next is npos, and substr cuts the oversized length at the end of
        // the page.
        const std::string section = page.substr(at, next - at);
        for (const std::string& option : command.options) {
            // -o, -n and -v are described once for all the commands that write files.
            const bool shared = option == "-o" || option == "-n" || option == "-v";
            const std::string& where = shared ? page : section;
            EXPECT_NE(where.find(in_roff(option)), std::string::npos)
                << command.name << " " << option;
        }
    }
    const std::string usage = cli::usage_text();
    // A match ends at the first character outside a to z, so --integer-scale is looked up as
    // --integer.
    const std::regex long_option("--[a-z]+");
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), long_option);
         it != std::sregex_iterator(); ++it) {
        EXPECT_NE(page.find(in_roff(it->str())), std::string::npos) << it->str();
    }
    for (const char* heading :
         {".SH ENVIRONMENT", ".B XDG_DATA_HOME", ".B XDG_RUNTIME_DIR", ".B TMPDIR", ".SH FILES",
          ".SH EXIT STATUS", "Outputs are replaced"}) {
        EXPECT_NE(page.find(heading), std::string::npos) << heading;
    }
}

TEST(ManualPage, PaletteGetNamesEveryFormatItWrites) {
    const std::string page = manual_page();
    const std::size_t at = page.find(".SS palette get ");
    ASSERT_NE(at, std::string::npos);
    const std::string section = page.substr(at, page.find(".SS ", at + 1) - at);
    for (const interchange::FileFormat& format : interchange::file_formats()) {
        if (!format.write) continue;
        SCOPED_TRACE(format.kind);
        EXPECT_NE(section.find(std::string(" ") + format.word + " "), std::string::npos);
        EXPECT_NE(section.find(format.written_as), std::string::npos);
        for (const char* extension : format.extensions) {
            // A format's extension list may hold null entries, which are passed over.
            if (extension) {
                EXPECT_NE(section.find(extension), std::string::npos) << extension;
            }
        }
    }
}

}  // namespace
