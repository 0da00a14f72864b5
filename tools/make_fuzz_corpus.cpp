// Writes the seed corpora of the fuzz targets: for each target a folder of small files, each a
// typical or borderline input of its reader (good files, files cut short, odd headers, runs at
// their limits). Usage: make_fuzz_corpus DIR  (makes DIR/<target>/<seed>).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/fuzz_corpus/interchange_seeds.hpp"
#include "tools/fuzz_corpus/program_seeds.hpp"

namespace {

namespace fs = std::filesystem;

void write_seeds(const fs::path& dir, const fuzz_corpus::Seeds& seeds) {
    fs::create_directories(dir);
    for (const auto& [name, bytes] : seeds) {
        std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + (dir / name).string());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_fuzz_corpus DIR\n";
        return 2;
    }
    try {
        const fs::path dir = argv[1];
        write_seeds(dir / "pcx_import", fuzz_corpus::pcx_seeds(false));
        write_seeds(dir / "pcx_preview", fuzz_corpus::pcx_seeds(true));
        write_seeds(dir / "dzv_loader", fuzz_corpus::dzv_seeds());
        write_seeds(dir / "memory_image", fuzz_corpus::memory_image_seeds());
        write_seeds(dir / "descriptions", fuzz_corpus::description_seeds());
        write_seeds(dir / "listing", fuzz_corpus::listing_seeds());
        write_seeds(dir / "key_script", fuzz_corpus::key_script_seeds());
        write_seeds(dir / "dos_names", fuzz_corpus::dos_name_seeds());
        write_seeds(dir / "palette_sources", fuzz_corpus::palette_source_seeds());
        write_seeds(dir / "palette_formats", fuzz_corpus::palette_format_seeds());
        // palette put's: palettes of every format and pictures that hold palettes, PNG among them.
        write_seeds(dir / "palette_put", fuzz_corpus::palette_format_seeds());
        write_seeds(dir / "png", fuzz_corpus::png_seeds());
        write_seeds(dir / "png_import", fuzz_corpus::png_import_seeds());
        write_seeds(dir / "colour_import", fuzz_corpus::colour_import_seeds());
        write_seeds(dir / "info", fuzz_corpus::info_seeds());
        write_seeds(dir / "batch_descriptions", fuzz_corpus::batch_description_seeds());
        write_seeds(dir / "put_names", fuzz_corpus::put_names_seeds());
        // remap's, usage's and check's: backgrounds and pictures of every kind.
        fuzz_corpus::Seeds indexed = fuzz_corpus::dzv_seeds();
        for (const auto& seeds :
             {fuzz_corpus::pcx_seeds(false), fuzz_corpus::colour_import_seeds()}) {
            indexed.insert(indexed.end(), seeds.begin(), seeds.end());
        }
        write_seeds(dir / "remap", indexed);
    } catch (const std::exception& e) {
        std::cerr << "make_fuzz_corpus: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
