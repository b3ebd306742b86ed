#include "PlaceTestSupport.h"

#include <unistd.h>

#include <atomic>
#include <fstream>

namespace placetest {

std::string tabbed(const std::vector<std::string>& fields) {
    std::string text;
    for (const auto& field : fields) text += field + "\t";
    return text;
}

std::string numberedFields(size_t count, std::string_view stem) {
    std::vector<std::string> fields;
    for (size_t i = 1; i <= count; ++i) fields.push_back(std::string(stem) + std::to_string(i));
    return tabbed(fields);
}

std::string recordNamed(size_t fieldCount, size_t namePosition, std::string_view name,
                        std::string_view tag) {
    std::vector<std::string> fields;
    for (size_t i = 1; i <= fieldCount; ++i) fields.push_back("x" + std::to_string(i));
    fields[0] = std::string(tag);
    fields[namePosition - 1] = std::string(name);
    return tabbed(fields);
}

TempFolder::TempFolder() {
    static std::atomic<int> serial{0};
    path_ = std::filesystem::temp_directory_path() /
            ("tovo-places-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempFolder::write(const std::string& name, std::string_view bytes) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace placetest
