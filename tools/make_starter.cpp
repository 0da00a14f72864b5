// Writes the starter description file the program comes with: one line for each of the 256
// colours ("Colour 0" .. "Colour 255"), for a palette that has no description file yet and no
// starter of its own beside it. Usage: make_starter OUTPUT
#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_starter OUTPUT\n");
        return 2;
    }
    std::string text;
    for (int index = 0; index < 256; ++index) text += "Colour " + std::to_string(index) + "\r\n";
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_starter: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
