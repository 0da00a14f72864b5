// Dropped files: the host path found on drive C:.
#include "files/dropped_file.hpp"

#include "platform/dos/dos.hpp"
#include "platform/pc/notice.hpp"
#include "platform/pc/utf8.hpp"
#include "state/program_state.hpp"

namespace files {

// Turns a drop into kDropKey, storing the file's DOS path in the shell state before the key is
// returned, and splits DOS paths at their last separator. Other events, and files without a DOS
// path, give no key and leave the stored path alone.
std::vector<platform::KeyCode> drop_keys(const platform::PointerEvent& event) {
    if (event.kind != platform::PointerEvent::Kind::Drop) return {};
    const std::optional<std::string> dos_path = platform::dos_path_of_host(event.host_path);
    if (!dos_path) {
        platform::host_notice("Not on drive C: " + event.host_path);
        return {};
    }
    state::shell().dropped_path = *dos_path;
    return {kDropKey};
}

DosPathParts split_dos_path(const std::string& dos_path) {
    // A colon separates too, so C:X.CDT gives C: and X.CDT.
    const std::size_t separator = dos_path.find_last_of("\\:");
    if (separator == std::string::npos) return {"", dos_path};
    return {dos_path.substr(0, separator + 1), dos_path.substr(separator + 1)};
}

}  // namespace files
