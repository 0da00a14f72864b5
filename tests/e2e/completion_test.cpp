// The bash completion make install puts in place, run by bash as it completes a line: the
// commands and their options, the words an option takes, and the files of the kind each operand
// and option wants.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_directory.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kScript = fs::path(VGAPAL_BINARY_DIR) / "vgapal.bash";

// What the completion offers for the words of `line` with the last one being completed (empty
// when the line ends in a blank), sorted, one a line; run in `dir`.
std::string offered(const fs::path& dir, const std::string& line) {
    const fs::path command = dir.parent_path() / "complete.sh";
    std::ofstream(command) << "source '" << kScript.string() << "'\n"
                           << "read -ra COMP_WORDS <<< '" << line << "'\n"
                           << (line.ends_with(" ") ? "COMP_WORDS+=('')\n" : "")
                           << "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
                           << "_vgapal\n"
                           << "((${#COMPREPLY[@]})) || exit 0\n"
                           << "printf '%s\\n' \"${COMPREPLY[@]}\" | sort | tr '\\n' ' '\n";
    const std::string shell = "cd '" + dir.string() + "' && bash '" + command.string() + "'";
    std::string out;
    FILE* pipe = ::popen(shell.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

TEST(Completion, OffersCommandsOptionsWordsAndTheFilesOfEachKind) {
    ASSERT_TRUE(fs::exists(kScript));
    testing_support::TempDirectory temp("vgapal-completion");
    const fs::path dir = temp.path() / "work";
    fs::create_directories(dir / "sub");
    for (const char* file : {"a.pcx", "B.PNG", "c.prc", "d.gpl", "e.dzv", "notes.txt"}) {
        std::ofstream(dir / file) << "x";
    }
    struct Case {
        const char* line;
        const char* offered;
    };
    const Case cases[] = {
        {"vgapal im", "import "},
        {"vgapal pal", "palette "},
        {"vgapal palette ", "get put "},
        {"vgapal help pr", "print "},
        {"vgapal --sc", "--scale "},
        {"vgapal --root ", "sub "},
        {"vgapal import ", "B.PNG a.pcx sub "},
        // notes.txt may be a paint.net palette, which a .txt is named.
        {"vgapal import --palette ", "B.PNG a.pcx c.prc d.gpl notes.txt sub "},
        {"vgapal import x.pcx --n", "--nearest --no-clobber "},
        {"vgapal export ", "B.PNG a.pcx c.prc d.gpl notes.txt sub "},
        {"vgapal export c.prc --background ", "e.dzv sub "},
        {"vgapal export c.prc --format ", "pcx png "},
        {"vgapal palette get c.prc --format ", "aco act ase gpl hex jasc paintnet png raw riff "},
        {"vgapal palette get c.prc --levels ", "6 8 "},
        {"vgapal palette put c.prc --fr", "--from "},
        {"vgapal info ", "B.PNG a.pcx c.prc d.gpl e.dzv notes.txt sub "},
        {"vgapal remap a.pcx --f", "--from "},
        {"vgapal check ", "B.PNG a.pcx c.prc d.gpl e.dzv notes.txt sub "},
        {"vgapal version ", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(offered(dir, c.line), c.offered) << c.line;
    }
}

}  // namespace
