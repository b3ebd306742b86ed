// Property lists in memory, over libplist: an owning node pointer, reading either form while
// refusing what would make the library recurse or expand without bound, writing the binary form.
// Internal to the platform.
#pragma once

#include <plist/plist.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::detail {

struct PlistFree {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
// The root of a node tree that this code owns.
using PlistPtr = std::unique_ptr<void, PlistFree>;

// The deepest nesting of arrays and dictionaries that reading accepts; the library recurses
// once per level, and nothing this platform stores comes near it.
inline constexpr int kMaxPropertyListDepth = 64;

// Reads a binary or XML property list. Absent, with the reason in `why`, for bytes that are no
// property list, that nest deeper than kMaxPropertyListDepth, refer in a cycle, or (binary
// form) share containers so that the tree would grow far beyond the input.
PlistPtr readPropertyList(std::string_view bytes, std::string* why);

std::string binaryPropertyList(plist_t root);

// The node's text, or absent when it is no string.
std::optional<std::string_view> plistString(plist_t node);

}  // namespace platform::detail
