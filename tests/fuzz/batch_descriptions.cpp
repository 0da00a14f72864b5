// Fuzz target: the batch commands' reading of a description file (info counts its lines, palette
// get names a GIMP palette's colours by them). Any file gives lines without a CR, each cut to the
// longest line the drive reads; the names made of them are UTF-8 and keep the GIMP palette that
// palette get writes whole: read back, it has its 256 colours, and a plain name stays as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "cli/batch_files.hpp"
#include "interchange/file_formats.hpp"
#include "interchange/source_palette.hpp"
#include "platform/dos/host_files.hpp"
#include "tests/fuzz/support/fuzz_batch.hpp"
#include "tests/fuzz/support/strict_json.hpp"

namespace {

// Printable ASCII that starts and ends with a letter: a name no format has to change.
bool plain(const std::string& name) {
    if (name.empty() || name.front() == ' ' || name.back() == ' ') return false;
    for (const char c : name) {
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto path = fuzzing::fresh_host_folder() / "x.cdt";
    fuzzing::write_host_file(path, std::span(data, size));
    const cli::DescriptionLines read = cli::read_description_file(path);
    if (!read.whole) std::abort();  // no input comes near the cap
    for (const std::string& line : read.lines) {
        if (line.find('\r') != std::string::npos || line.size() > platform::kTextLineCap)
            std::abort();
    }
    // The names palette get gives the colours of a GIMP palette of x.prc.
    const std::vector<std::string> names = cli::colour_names(path.parent_path() / "x.prc");
    if (names.size() != 256) std::abort();
    for (const std::string& name : names) {
        if (!fuzzing::is_strict_utf8(name)) std::abort();
    }
    interchange::SourcePalette source;
    source.levels = interchange::SourcePalette::Levels::Six;
    const interchange::FileFormat* gpl = interchange::palette_format_named("gpl");
    const std::vector<std::uint8_t> written = interchange::encode_palette(source, *gpl, "x", names);
    const interchange::SourcePalette back = interchange::read_source_palette("x.gpl", written);
    if (back.eight.colours.size() != 256 || back.eight.names.size() != 256) std::abort();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (plain(names[i]) && back.eight.names[i] != names[i]) std::abort();
    }
    return 0;
}
