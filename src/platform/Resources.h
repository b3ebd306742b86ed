// The application's bundle: resources found by name and type in the resource folder, and
// whole text files read in an encoding.
#pragma once

#include <string>
#include <string_view>

#include "platform/Text.h"

namespace platform {

class Bundle {
  public:
    static Bundle& mainBundle();

    // The folder that holds the resources; set once at start (and by tests).
    void setResourcePath(std::string path);
    const std::string& resourcePath() const { return resourcePath_; }

    // Path of the resource "name.type" (or "name" when type is empty), or absent when the
    // application has no such resource.
    Text pathForResource(std::string_view name, std::string_view type) const;

  private:
    std::string resourcePath_;
};

// The whole file as UTF-8 text; absent when it cannot be read or is not valid UTF-8.
Text stringWithContentsOfFileUTF8(const std::string& path);

// The whole file's bytes; absent when it cannot be read.
std::optional<std::string> dataWithContentsOfFile(const std::string& path);

}  // namespace platform
