// Fuzz target: vgapal info, the whole describer, over any bytes as a file of every kind. The first
// byte picks the file's name (its extension tells some kinds; some names are not UTF-8, one is
// standard input), whether a description file of the same bytes lies beside it, whether a
// missing file is named too, JSON or text, and whether a PNG's CRCs are made right. The command
// ends with status 0 or 1, and its JSON is strict JSON (read by a reader of its own) with an object
// per file that names it: as text where the name is UTF-8, else by its exact bytes in FIELD_hex.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "tests/fuzz/support/fuzz_batch.hpp"
#include "tests/fuzz/support/png_chunks.hpp"
#include "tests/fuzz/support/strict_json.hpp"

namespace {

const char* const kNames[] = {
    "x.prc",           "x.raw",           "x.act", "x.cdt", "x.gpl", "x.pal",
    "x.pcx",           "x.png",           "x.dzv", "x.vga", "x",     "odd\xff\xfe.prc",
    "caf\xc3\xa9.pcx", "cut\xe2\x98.cdt", "-",     "x.bin",
};

std::string hex_of(const std::string& bytes) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    for (const char b : bytes) {
        out += kHex[static_cast<unsigned char>(b) >> 4];
        out += kHex[static_cast<unsigned char>(b) & 15];
    }
    return out;
}

// The object of one file names `operand`: as "file" where it is plain text, else by file_hex.
void check_named(const fuzzing::JsonValue& entry, const std::string& operand) {
    const fuzzing::JsonValue* file = entry.member("file");
    if (!file || file->kind != fuzzing::JsonValue::Kind::String) std::abort();
    const fuzzing::JsonValue* hex = entry.member("file_hex");
    if (hex) {
        if (hex->text != hex_of(operand)) std::abort();
    } else if (file->text != operand) {
        std::abort();
    }
    // Names that are not UTF-8 come with their bytes; the others without.
    if ((hex == nullptr) != fuzzing::is_strict_utf8(operand)) std::abort();
}

void check_json(const std::string& output, const std::vector<std::string>& operands) {
    const auto document = fuzzing::parse_strict_json(output);
    if (!document || document->kind != fuzzing::JsonValue::Kind::Object) std::abort();
    const fuzzing::JsonValue* version = document->member("schema_version");
    const fuzzing::JsonValue* files = document->member("files");
    if (!version || version->text != "2" || !files) std::abort();
    if (files->items.size() != operands.size()) std::abort();
    for (std::size_t i = 0; i < operands.size(); ++i) {
        const fuzzing::JsonValue& entry = files->items[i];
        check_named(entry, operands[i]);
        // Either an error, or what the file is.
        if ((entry.member("error") != nullptr) == (entry.member("kind") != nullptr)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t choice = data[0];
    // A PNG's chunks get right CRCs, unless the last bit says to leave them as they come.
    const std::span<const std::uint8_t> given(data + 1, size - 1);
    const std::vector<std::uint8_t> bytes = fuzzing::png_input(given, (choice & 128) != 0);
    const std::string name = kNames[choice & 15];
    const bool standard_input = name == "-";
    std::vector<std::string> operands;
    if (standard_input) {
        operands.push_back(name);
    } else {
        const auto& folder = fuzzing::fresh_host_folder();
        fuzzing::write_host_file(folder / name, bytes);
        // A description file of the same stem beside a palette file is read as well.
        if (choice & 16) {
            const std::string stem = name.substr(0, name.find('.'));
            fuzzing::write_host_file(folder / (stem + ".CDT"), bytes);
        }
        operands.push_back((folder / name).string());
        if (choice & 64) operands.push_back((folder / "gone\xff.prc").string());
    }
    const bool json = (choice & 32) == 0;
    std::vector<std::string> args{"info"};
    if (json) args.push_back("--json");
    args.insert(args.end(), operands.begin(), operands.end());
    const fuzzing::BatchRun run = fuzzing::run_batch(args, bytes);
    if (run.status != 0 && run.status != 1) std::abort();
    if (json) check_json(run.output, operands);
    return 0;
}
