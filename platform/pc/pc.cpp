// The installed PC, the one the display and keyboard services act on.
#include "platform/pc/pc.hpp"

#include <stdexcept>

namespace platform {

namespace {
// Each thread's own: a thread that runs a PC of its own installs it there.
thread_local Pc* installed = nullptr;
}  // namespace

Pc::~Pc() {
    if (installed == this) installed = nullptr;
}

Pc& pc() {
    if (installed == nullptr) throw std::logic_error("no machine installed");
    return *installed;
}

void install_pc(Pc* p) {
    installed = p;
}

}  // namespace platform
