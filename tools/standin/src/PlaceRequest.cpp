/*
 * Splits a place path into its decoded names and joins such names into a lookup key.
 */
#include "standin/PlaceRequest.h"

#include "standin/TextCodec.h"

namespace standin {

std::string PlaceRequest::key() const {
    std::string key;
    for (const std::string& name : names) {
        // The slash after each name keeps the boundaries apart: "a", "bc" and "ab", "c" give
        // different keys.
        key += name;
        key += '/';
    }
    return key;
}

std::optional<PlaceRequest> parsePlacePath(std::string_view rawPath, std::string_view leaf) {
    constexpr std::string_view kPrefix = "/place/";
    if (!rawPath.starts_with(kPrefix)) return std::nullopt;
    std::string_view rest = rawPath.substr(kPrefix.size());

    std::vector<std::string_view> segments;
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        segments.push_back(rest.substr(0, slash));
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
        // Keeps a closing slash visible as an empty last segment, so "forecast.xml/" does not pass
        // for "forecast.xml".
        if (rest.empty()) segments.emplace_back();
    }
    // Three or four names plus the leaf.
    if (segments.size() != 4 && segments.size() != 5) return std::nullopt;
    if (segments.back() != leaf) return std::nullopt;
    segments.pop_back();

    PlaceRequest place;
    for (const std::string_view segment : segments) {
        std::string name = decodePlaceName(segment);
        if (name.empty()) return std::nullopt;
        place.names.push_back(std::move(name));
    }
    return place;
}

}  // namespace standin
