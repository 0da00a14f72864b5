// The notice after the import or the export wrote its file: "Wrote PATH", and whether it replaced
// a file of that name (a picture or background the user may have made by other means).
// State: none.
#pragma once

#include <string>

namespace background {

// Whether a file of the name exists now; call before the file is opened for writing.
bool replaces_a_file(const std::string& path);
// Tells the user the file at `path` was written.
void notice_written(const std::string& path, bool replaced);

}  // namespace background
