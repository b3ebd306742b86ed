/*
 * Makes the folder on construction and deletes it on destruction; files are written and read by
 * names relative to it.
 */
#include "support/TempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace tovo::test {

TempFolder::TempFolder() {
    // mkdtemp picks a name no other process holds, so parallel runs cannot meet.
    std::string pattern = (std::filesystem::temp_directory_path() / "tovo-test-XXXXXX").string();
    // Replaces the X's within `pattern` itself, which therefore holds the real path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // With an error code remove_all reports a failed removal there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempFolder::write(const std::string& name, std::string_view bytes) const {
    std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

std::optional<std::string> TempFolder::read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    // Only a failed open counts as absent; an empty file gives an empty string.
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace tovo::test
