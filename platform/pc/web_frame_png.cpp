// The browser build has no libpng: there a frame cannot become a PNG file (its screenshots are
// encoded by the browser itself, from the canvas). A request for one fails as a file that cannot
// be written does.
#include "platform/pc/frame.hpp"
#include "platform/pc/run_time_error.hpp"

namespace platform {

void write_png(const Frame&, const std::string& host_path) {
    raise(ErrorCode::PathFileAccessError, host_path + ": no PNG files in the browser build");
}

void write_png(int, int, const PictureRows&, const std::string& host_path) {
    raise(ErrorCode::PathFileAccessError, host_path + ": no PNG files in the browser build");
}

}  // namespace platform
