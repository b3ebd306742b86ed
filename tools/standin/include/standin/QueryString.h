// The values of a request's query ("a=1&b=2&b=3"), percent escapes decoded.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

// Every value given for `key`, in order; a key without "=" has the empty value.
std::vector<std::string> queryValues(std::string_view query, std::string_view key);
// The first value given for `key`, if any.
std::optional<std::string> queryValue(std::string_view query, std::string_view key);

}  // namespace standin
