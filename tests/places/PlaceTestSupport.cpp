/*
 * Builds list texts from vectors of fields, which tabbed joins with a TAB after each one, the last
 * included.
 */
#include "PlaceTestSupport.h"

namespace tovo::test {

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
    // Positions count from 1, so 2 fills fields[1]; position 1 would replace the tag, and 0 would
    // fall outside the vector.
    fields[namePosition - 1] = std::string(name);
    return tabbed(fields);
}

}  // namespace tovo::test
