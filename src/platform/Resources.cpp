/*
 * Looks up resource files in one folder, held by a process-wide bundle, and reads whole files as
 * raw bytes or as checked UTF-8. Failures come back as an absent value without a reason. The
 * resource path must be set before the first lookup, because an empty path finds nothing.
 */
#include "platform/Resources.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/Unicode.h"

namespace platform {

Bundle& Bundle::mainBundle() {
    static Bundle bundle;
    return bundle;
}

void Bundle::setResourcePath(std::string path) {
    resourcePath_ = std::move(path);
}

Text Bundle::pathForResource(std::string_view name, std::string_view type) const {
    if (name.empty() || resourcePath_.empty()) return std::nullopt;
    // A resource name never leaves the resource folder.
    if (name.find('/') != std::string_view::npos || name.find("..") != std::string_view::npos ||
        type.find('/') != std::string_view::npos) {
        return std::nullopt;
    }
    std::string path = resourcePath_ + "/" + std::string(name);
    if (!type.empty()) path += "." + std::string(type);
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts as a resource, while a
    // folder doesn't.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return path;
}

std::optional<std::string> dataWithContentsOfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

Text stringWithContentsOfFileUTF8(const std::string& path) {
    auto data = dataWithContentsOfFile(path);
    if (!data || !isValidUTF8(*data)) return std::nullopt;
    return data;
}

}  // namespace platform
