// A whole emulated PC for the fuzz targets: a temporary host directory as drive C: (in memory
// where the host has /dev/shm), the headless host with no keys and the machine installed. Made
// once per process; every input starts from fresh program state with all files closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/pc/host.hpp"
#include "platform/pc/run_time_error.hpp"

namespace fuzzing {

class FuzzPc {
  public:
    // The one PC of the process, made on first use.
    static FuzzPc& get();

    // Fresh program state, no file open, no fault planned, the text mode on the screen.
    void begin_input();
    // Puts `bytes` into the file `name` of the drive's root, replacing what was there.
    void write_file(const std::string& name, std::span<const std::uint8_t> bytes) const;

    const std::filesystem::path& root() const { return root_; }

  private:
    FuzzPc();
    std::filesystem::path root_;
};

// Drops the files a run left open, as the program's top level does after an error.
void close_everything();

// Runs one go of the program's code. A run-time error (the program's standard end for a bad
// file) and the key script running out (the program waiting for a key) are ordinary outcomes;
// anything else escapes to the fuzzer as a finding.
template <typename Body>
void run_program(Body&& body) {
    try {
        body();
    } catch (const platform::RunTimeError&) {
    } catch (const platform::KeysRanOut&) {
    }
    close_everything();
}

// Whether a PCX picture's header asks for lines of at most `limit` decoded bytes (planes x bytes
// per plane line). Longer lines (a header may ask for 32,767 bytes) decode correctly as zeros past
// the data, but so slowly that the fuzzer would spend its time there; the unit tests cover them.
// The import's target allows a background line of 1,200 and a little more.
bool pcx_lines_at_most(std::span<const std::uint8_t> picture, int limit);

}  // namespace fuzzing
