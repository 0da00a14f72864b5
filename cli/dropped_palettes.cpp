// Dropped palettes read as palette put reads its source.
#include "cli/dropped_palettes.hpp"

#include <exception>
#include <new>

#include "editor/palette_drop.hpp"
#include "interchange/source_palette.hpp"

namespace cli {

// Turns the bytes of a dropped file into a 6-bit palette laid over base, or into a reason for the
// refusal. Parse errors come back as text in failure rather than as exceptions, and
// install_palette_reader registers the function with the editor.
std::optional<platform::PaletteImage> read_dropped_palette(std::string_view name,
                                                           std::span<const std::uint8_t> bytes,
                                                           const platform::PaletteImage& base,
                                                           std::string& failure) {
    try {
        const interchange::SourcePalette source =
            interchange::read_source_palette(std::string(name), bytes);
        if (source.levels == interchange::SourcePalette::Levels::Six) {
            const std::string bad = interchange::first_level_above_63(source.six);
            // An empty text means that no level is too high. Only sources that hold 6-bit levels
            // are tested, before the conversion.
            if (!bad.empty()) {
                failure = bad + ", above 63, the largest 6-bit level";
                return std::nullopt;
            }
        }
        return interchange::six_bit_palette(source, base);
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, its base class; otherwise running out of memory would be
        // reported as a fault of the dropped file.
        throw;
    } catch (const std::exception& error) {
        failure = error.what();
        return std::nullopt;
    }
}

void install_palette_reader() {
    editor::set_palette_reader(read_dropped_palette);
}

}  // namespace cli
