// The manual page documents every command with every option the command takes, and every option
// of the program, with the sections a Linux user looks for.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "cli/batch_command_list.hpp"
#include "cli/command_line.hpp"
#include "cli/program_help.hpp"
#include "interchange/file_formats.hpp"
#include "tests/support/batch_test_support.hpp"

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
    // The section's text as roff fills it: its lines joined.
    const std::string section =
        std::regex_replace(page.substr(at, page.find(".SS ", at + 1) - at), std::regex("\n"), " ");
    for (const interchange::FileFormat& format : interchange::file_formats()) {
        if (!format.write) continue;
        SCOPED_TRACE(format.kind);
        // The word of --format, in the list of words: after a blank, before a blank or a comma.
        EXPECT_TRUE(std::regex_search(section, std::regex(std::string(" ") + format.word + "[ ,]")))
            << format.word;
        EXPECT_NE(section.find(format.written_as), std::string::npos);
        for (const char* extension : format.extensions) {
            if (extension) {
                EXPECT_NE(section.find(extension), std::string::npos) << extension;
            }
        }
    }
}

// A shell command's standard output and error, and its exit status through `status`.
std::string command_output(const std::string& command, int* status) {
    const std::string out = batch_test::shell_output(command + " 2>&1", status);
    *status = WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    return out;
}

// mandoc's lint, its style checks among them, finds nothing to say of the page.
TEST(ManualPage, IsLintClean) {
    if (std::system("command -v mandoc >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "mandoc is not installed (sh tools/install-deps.sh test installs it)";
    }
    int status = -1;
    const std::string said = command_output(
        "mandoc -Tlint -Wall '" + std::string(VGAPAL_BINARY_DIR) + "/vgapal.1'", &status);
    EXPECT_EQ(status, 0) << said;
    EXPECT_EQ(said, "");
}

// The tables of options, key script tokens and keys in the pages of docs/ are the reference's
// own, as make_manual --markdown prints them from the tables the help and this page come from.
TEST(ManualPage, TheTablesOfTheDocsAreTheReference) {
    int status = -1;
    const std::string printed =
        command_output("'" + std::string(VGAPAL_BINARY_DIR) + "/make_manual' --markdown", &status);
    ASSERT_EQ(status, 0) << printed;
    std::string docs;
    for (const auto& page :
         std::filesystem::directory_iterator(std::string(VGAPAL_SOURCE_DIR) + "/docs")) {
        std::ifstream in(page.path());
        docs += std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::regex table(R"(\| [^|\n]+ \| [^|\n]+ \|\n\|---\|---\|\n(\|.*\|\n)+)");
    int tables = 0;
    for (auto it = std::sregex_iterator(printed.begin(), printed.end(), table);
         it != std::sregex_iterator(); ++it, ++tables) {
        EXPECT_NE(docs.find(it->str()), std::string::npos)
            << "docs/ lacks this table of the reference (make_manual --markdown prints it):\n"
            << it->str();
    }
    EXPECT_GE(tables, 3);
}

}  // namespace
