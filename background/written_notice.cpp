// The import's and the export's notice of the file they wrote.
#include "background/written_notice.hpp"

#include "platform/dos/dos.hpp"
#include "platform/pc/notice.hpp"

namespace background {

bool replaces_a_file(const std::string& path) {
    return platform::file_exists(path);
}

void notice_written(const std::string& path, bool replaced) {
    platform::notice("Wrote " + path + (replaced ? " (replaced the old file)" : ""));
}

}  // namespace background
