// The program's private scratch folder: a private folder of its own (make_private_folder), made
// when first needed and removed with everything in it when the machine goes, or at the latest when
// the program exits normally.
#pragma once

#include <filesystem>

namespace platform {

class ScratchFolder {
  public:
    ScratchFolder() = default;
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder, made on first use. Raises "Path/File access error" when it cannot be made.
    const std::filesystem::path& path();
    // The folder if it was made, else empty.
    const std::filesystem::path& made() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace platform
