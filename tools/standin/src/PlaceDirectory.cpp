/*
 * Reads two tab-separated place lists and answers where a place lies. Loading fills a sequence of
 * named places for each list and one map from address keys to coordinates shared by both. Places
 * without a known position get one derived from their key, so it stays the same from call to call.
 */
#include "standin/PlaceDirectory.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "places/PlaceListText.h"
#include "standin/Random.h"
#include "standin/TextCodec.h"

namespace standin {
namespace {

std::string_view trimmed(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Takes a decimal comma as well as a point, and the whole trimmed field must be a number: "59,91"
// gives 59.91, while "59.9N" or an empty field gives nullopt.
std::optional<double> number(std::string_view text) {
    std::string digits(trimmed(text));
    std::replace(digits.begin(), digits.end(), ',', '.');
    double value = 0.0;
    const auto* end = digits.data() + digits.size();
    const auto [ptr, error] = std::from_chars(digits.data(), end, value);
    if (error != std::errc() || ptr != end || digits.empty()) return std::nullopt;
    return value;
}

// A file that cannot be opened reads as empty text, so a missing list does not stop the loading.
std::string readWhole(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

PlaceDirectory PlaceDirectory::load(const std::filesystem::path& folder) {
    PlaceDirectory directory;
    // The order counts: an address found in both lists keeps the coordinates from the one added
    // first.
    directory.addList(readWhole(folder / "noreg.txt"), kNorwegianLayout);
    directory.addList(readWhole(folder / "verda.txt"), kWorldLayout);
    return directory;
}

void PlaceDirectory::addList(std::string_view text, const PlaceListLayout& layout) {
    const std::vector<std::string_view> pieces = piecesSeparatedByTab(text);
    const std::size_t size = layout.fieldsPerRecord;
    auto& listed = layout.norwegian ? norwegianPlaces_ : worldPlaces_;
    // A record is a fixed run of pieces, not a line. An incomplete run at the end is dropped, and
    // a single missing or extra tab would shift every record after it.
    for (std::size_t first = 0; first + size <= pieces.size(); first += size) {
        // The layout numbers fields from 1, hence the subtraction.
        const auto field = [&](std::size_t number) { return pieces[first + number - 1]; };
        // The site before the path is the build's; only the names identify the place.
        const auto placeAt = [&](std::size_t number) -> std::optional<PlaceRequest> {
            const std::string_view address = trimmed(field(number));
            const auto path = address.find("/place/");
            if (path == std::string_view::npos) return std::nullopt;
            return parsePlacePath(address.substr(path), "forecast.xml");
        };
        const std::string name = toUtf8(trimmed(field(layout.nameField)));
        // The last of a record's addresses is the one that goes into the list.
        auto requested = placeAt(layout.firstAddressField + layout.addressFields - 1);
        // Done before the coordinates are checked, so a place with an unusable position is still
        // listed by name.
        if (!name.empty() && requested) listed.push_back({name, std::move(*requested)});

        const auto latitude = number(field(layout.latitudeField));
        const auto longitude = number(field(layout.longitudeField));
        if (!latitude || !longitude || std::abs(*latitude) > 90.0 || std::abs(*longitude) > 180.0)
            continue;
        bool known = false;
        for (std::size_t a = 0; a < layout.addressFields; ++a) {
            const auto place = placeAt(layout.firstAddressField + a);
            if (!place) continue;
            // All addresses of a record lead to the same position. try_emplace leaves an existing
            // entry alone, so the first record to use an address wins.
            byAddress_.try_emplace(place->key(), Coordinates{*latitude, *longitude});
            known = true;
        }
        // Counts records, not addresses: one with three usable addresses adds 1, and one with none
        // adds nothing.
        records_ += known ? 1 : 0;
    }
}

std::optional<Coordinates> PlaceDirectory::find(const PlaceRequest& place) const {
    const auto it = byAddress_.find(place.key());
    if (it == byAddress_.end()) return std::nullopt;
    return it->second;
}

Coordinates madeUpPosition(const PlaceRequest& place) {
    Random random(hash64(place.key()));
    if (place.inNorway()) {
        const double latitude = random.uniform(58.0, 71.0);
        // Norway's coast runs east as it goes north.
        const double longitude = 5.0 + (latitude - 58.0) * 1.4 + random.uniform(0.0, 5.0);
        return {latitude, longitude};
    }
    // Braces evaluate from left to right, so the latitude takes the first draw and the longitude
    // the second.
    return {random.uniform(-45.0, 65.0), random.uniform(-180.0, 180.0)};
}

Coordinates positionOf(const PlaceRequest& place) {
    return place.knownPosition ? *place.knownPosition : madeUpPosition(place);
}

}  // namespace standin
