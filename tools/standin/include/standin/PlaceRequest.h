// A place named by a forecast path: "/place/Country/Region/Place/..." or the Norwegian
// "/place/Norway/County/Municipality/Place/...", decoded to UTF-8 with blanks for "_".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

struct Coordinates {
    double latitude = 0.0;
    double longitude = 0.0;
};

struct PlaceRequest {
    // Three names abroad, four in Norway.
    std::vector<std::string> names;
    // Set when a place list knows the place; otherwise the position is made up from its name.
    std::optional<Coordinates> knownPosition;

    bool inNorway() const { return names.size() == 4; }
    const std::string& placeName() const { return names.back(); }
    // County in Norway, region abroad.
    const std::string& regionName() const { return names.at(1); }
    std::string countryName() const { return inNorway() ? "Norway" : names.front(); }
    // Identifies the place whatever escaping the client used.
    std::string key() const;
};

// The place of "/place/<names>/<leaf>" when it names three or four places; otherwise nothing.
std::optional<PlaceRequest> parsePlacePath(std::string_view rawPath, std::string_view leaf);

}  // namespace standin
