// The manual page documents every command with every option the command takes, and every option
// of the program, with the sections a Linux user looks for.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "cli/batch_command_list.hpp"
#include "cli/command_line.hpp"

namespace {

std::string manual_page() {
    std::ifstream in(std::string(VGAPAL_SOURCE_DIR) + "/docs/vgapal.1");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An option as roff writes it: each '-' escaped.
std::string in_roff(const std::string& option) {
    return std::regex_replace(option, std::regex("-"), "\\-");
}

TEST(ManualPage, DocumentsEveryCommandAndOption) {
    const std::string page = manual_page();
    ASSERT_FALSE(page.empty());
    for (const cli::BatchCommand& command : cli::batch_command_table()) {
        EXPECT_NE(page.find(std::string(".SS ") + command.name + " "), std::string::npos)
            << command.name;
        const std::size_t at = page.find(std::string(".SS ") + command.name + " ");
        const std::size_t next = page.find(".SS ", at + 1);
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

}  // namespace
