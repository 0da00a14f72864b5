// Writes the manual page from its template, the lists of palette formats filled in from the table
// of file formats, so the page names every format the program writes. A template line that is
// only "@PALETTE_EXTENSIONS@" becomes the extensions that choose a format, "@PALETTE_WORDS@" the
// words of --format; "@PREFIX@" anywhere becomes the folder the program is installed under.
// Usage: make_manual TEMPLATE OUTPUT PREFIX
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "interchange/file_formats.hpp"

namespace {

std::vector<const interchange::FileFormat*> written_formats() {
    std::vector<const interchange::FileFormat*> out;
    for (const interchange::FileFormat& format : interchange::file_formats()) {
        if (format.write && format.word) out.push_back(&format);
    }
    return out;
}

// One line a format: ".BR .raw " or " .vga " (768 bytes of 6-bit levels),"", the last ending in
// a full stop.
std::string extension_lines() {
    std::vector<const interchange::FileFormat*> named;
    for (const interchange::FileFormat* format : written_formats()) {
        if (format->extensions[0]) named.push_back(format);
    }
    std::string out;
    for (std::size_t i = 0; i < named.size(); ++i) {
        const auto& extensions = named[i]->extensions;
        out += std::string(".BR ") + extensions[0];
        if (extensions[1]) out += std::string(" \" or \" ") + extensions[1];
        out += std::string(" \" (") + named[i]->written_as + ")" +
               (i + 1 == named.size() ? "." : ",") + "\"\n";
    }
    return out;
}

// The words in bold, what lies between them in roman: ".BR gpl ", " jasc ", " ... png ","".
std::string word_line() {
    const auto formats = written_formats();
    std::string out = ".BR";
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const interchange::FileFormat& format = *formats[i];
        std::string after = format.extensions[0] ? "" : std::string(" (") + format.written_as + ")";
        after += i + 1 == formats.size() ? "," : i + 2 == formats.size() ? " or " : ", ";
        out += std::string(" ") + format.word + " \"" + after + "\"";
    }
    return out + "\n";
}

// The prefix as roff text: a backslash and a minus sign escaped, so a path prints as it is.
std::string roff_text(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    return out;
}

std::string with_prefix(std::string line, const std::string& prefix) {
    const std::string marker = "@PREFIX@";
    for (std::size_t at = line.find(marker); at != std::string::npos;
         at = line.find(marker, at + prefix.size())) {
        line.replace(at, marker.size(), prefix);
    }
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: make_manual TEMPLATE OUTPUT PREFIX\n";
        return 2;
    }
    std::string prefix = argv[3];
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();  // "/" gives "/share/..."
    prefix = roff_text(prefix);
    std::ifstream in(argv[1]);
    std::ofstream out(argv[2], std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (line == "@PALETTE_EXTENSIONS@") {
            out << extension_lines();
        } else if (line == "@PALETTE_WORDS@") {
            out << word_line();
        } else {
            out << with_prefix(line, prefix) << "\n";
        }
    }
    out.close();
    if (!in.eof() || !out) {
        std::cerr << "make_manual: cannot write " << argv[2] << " from " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
