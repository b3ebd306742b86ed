/*
 * Finds the values of a key in a query string, decoding both names and values.
 */
#include "standin/QueryString.h"

#include "standin/TextCodec.h"

namespace standin {

std::vector<std::string> queryValues(std::string_view query, std::string_view key) {
    std::vector<std::string> values;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        // The query advances before the key test, since the continue below would otherwise repeat
        // the same pair for ever.
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        const std::size_t eq = pair.find('=');
        // Splitting precedes decoding, so an encoded "&" or "=" stays within its value. In
        // "a=1&a=2&b", a gives "1" and "2", and b gives one empty string.
        if (percentDecode(pair.substr(0, eq)) != key) continue;
        values.push_back(eq == std::string_view::npos ? std::string()
                                                      : percentDecode(pair.substr(eq + 1)));
    }
    return values;
}

// The first of repeated keys wins; nullopt means absent, unlike an empty value.
std::optional<std::string> queryValue(std::string_view query, std::string_view key) {
    auto values = queryValues(query, key);
    if (values.empty()) return std::nullopt;
    return std::move(values.front());
}

}  // namespace standin
