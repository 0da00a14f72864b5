// The benchmark's floor for `vgapal --version`: a C++ program that only prints a version line,
// linked as vgapal is (the C++ run-time as a shared library), to tell the cost of starting any
// such program from the cost of vgapal's own start.
#include <iostream>

int main() {
    std::cout << "vgapal 1.0\n";
    return 0;
}
