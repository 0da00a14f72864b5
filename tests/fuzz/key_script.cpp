// Fuzz target: the headless host's key-script parser. Any text gives steps or a KeyScriptError;
// the steps it gives are always ones the host can carry out.
#include "platform/host/key_script.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool has_blank(const std::string& path) {
    return path.find_first_of(" \t\r\n\f\v") != std::string::npos;
}

void check(const platform::ScriptStep& step) {
    using Kind = platform::ScriptStep::Kind;
    switch (step.kind) {
        case Kind::Key:
            if (step.key < 0 || step.key > 65535) std::abort();
            break;
        case Kind::Wait:
            if (!std::isfinite(step.seconds) || step.seconds < 0.0 || step.seconds > 1.0e6)
                std::abort();
            break;
        case Kind::Snap:
        case Kind::Dump:
            if (step.path.empty() || has_blank(step.path)) std::abort();
            break;
        case Kind::Window: {
            if (step.path.empty() || has_blank(step.path)) std::abort();
            const bool default_size = step.width == 0 && step.height == 0;
            const bool sized =
                step.width >= 64 && step.width <= 9999 && step.height >= 64 && step.height <= 9999;
            if (!default_size && !sized) std::abort();
            break;
        }
        case Kind::InfoLine:
            break;
        case Kind::Pointer: {
            const auto& p = step.pointer;
            if (p.x < 0 || p.x > 9999 || p.y < 0 || p.y > 9999) std::abort();
            const bool drop = p.kind == platform::PointerEvent::Kind::Drop;
            if (drop != !p.host_path.empty() || has_blank(p.host_path)) std::abort();
            const bool wheel = p.kind == platform::PointerEvent::Kind::Wheel;
            if (wheel != (p.wheel_steps != 0) || p.wheel_steps < -999 || p.wheel_steps > 999)
                std::abort();
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        for (const platform::ScriptStep& step : platform::parse_key_script(text)) check(step);
    } catch (const platform::KeyScriptError&) {
    }
    return 0;
}
