// A fresh private folder for a test, removed with everything in it (permissions restored first)
// when the object goes.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

class TempDirectory {
  public:
    // A private folder (platform::make_private_folder) named PREFIX-XXXXXX.
    explicit TempDirectory(const std::string& prefix = "vgapal-test");
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace testing_support
