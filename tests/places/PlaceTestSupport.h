// Helpers of the place-list tests: list texts made field by field.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tovo::test {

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

}  // namespace tovo::test
