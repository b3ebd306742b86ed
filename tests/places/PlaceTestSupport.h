// Helpers of the place-list tests: list texts made field by field, and a throw-away resource
// folder that a Bundle can be pointed at.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace placetest {

// Each field followed by a TAB, as the list file writes them.
std::string tabbed(const std::vector<std::string>& fields);

// Fields "f1".."fN" (or `stem` + number), each followed by a TAB.
std::string numberedFields(size_t count, std::string_view stem = "f");

// A record of `fieldCount` fields with the English name at `namePosition` (1-based) and a tag
// in the first field; each field followed by a TAB.
std::string recordNamed(size_t fieldCount, size_t namePosition, std::string_view name,
                        std::string_view tag);

inline std::string noregRecord(std::string_view name, std::string_view tag) {
    return recordNamed(14, 2, name, tag);
}
inline std::string verdaRecord(std::string_view name, std::string_view tag) {
    return recordNamed(17, 4, name, tag);
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes the bytes as they are to the file `name` in the folder.
    void write(const std::string& name, std::string_view bytes) const;

  private:
    std::filesystem::path path_;
};

}  // namespace placetest
