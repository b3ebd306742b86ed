// A fresh folder of its own under the system's temporary folder for one test, removed with
// everything in it at the end: tests running side by side never share a file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tovo::test {

class TempFolder {
  public:
    // Throws std::system_error when no folder can be made.
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes the bytes as they are to the file `name` in the folder (its own folders made as
    // needed); returns its path.
    std::filesystem::path write(const std::string& name, std::string_view bytes) const;
    // The bytes of the file `name` in the folder; absent when it cannot be read.
    std::optional<std::string> read(const std::string& name) const;

  private:
    std::filesystem::path path_;
};

}  // namespace tovo::test
