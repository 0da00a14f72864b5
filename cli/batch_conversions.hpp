// The conversions behind the batch import and export, over bytes: each runs the program's own
// procedure (on a headless PC over a temporary drive) or its own encoder, so the bytes are those
// the menu's tasks write.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace cli {

class BatchPc;

// Converts the pictures of one command; the headless PC the program's procedures run on is made
// for the first picture that needs it and serves all the others.
class PictureConverter {
  public:
    PictureConverter();
    ~PictureConverter();
    PictureConverter(const PictureConverter&) = delete;
    PictureConverter& operator=(const PictureConverter&) = delete;

    // The DZV background of a 1200 x 47 picture: a PCX picture through the import task, an
    // indexed PNG through the DZV writer's encoding. `name` is how a refusal names the picture; a
    // picture of another size or depth raises BatchError with the import's message.
    std::vector<std::uint8_t> import_picture(const std::string& name,
                                             std::vector<std::uint8_t> picture);

    // The background `dzv` coloured by the palette of `palette_file` as the export task's PCX
    // picture. A palette of fewer than 768 bytes or with a level above 63 raises BatchError.
    std::vector<std::uint8_t> export_pcx(std::span<const std::uint8_t> palette_file,
                                         std::vector<std::uint8_t> dzv);
    // The same picture as an indexed PNG: the same 1200 x 47 colour indices and 8-bit palette.
    std::vector<std::uint8_t> export_png(std::span<const std::uint8_t> palette_file,
                                         std::span<const std::uint8_t> dzv);

  private:
    // The PC, restarted with the key script `keys`.
    BatchPc& fresh_pc(const std::string& keys);
    std::vector<std::uint8_t> import_pcx(const std::string& name,
                                         std::vector<std::uint8_t> picture);

    std::unique_ptr<BatchPc> pc_;
};

}  // namespace cli
