/*
 * Names the warmest, wettest and coldest place of the local day, once for the Norwegian list and
 * once for the world list. Each listed place goes through the same placeForecast call as the
 * forecast document, and rain is counted through shownPrecipitation, so the figures agree with
 * that document. extremesOf picks the winners of one list, and writeSet turns them into XML
 * elements in a fixed order.
 */
#include "standin/ExtremesDocument.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <vector>

#include "standin/ForecastDocument.h"
#include "standin/LocalClock.h"
#include "standin/PlaceForecast.h"
#include "standin/TextCodec.h"
#include "standin/XmlWriter.h"

namespace standin {
namespace {

// A null place means that nothing is held yet, and value is then no measurement. The pointer
// refers into the list given to extremesOf, so that list must live until the set is written.
struct Extreme {
    const ListedPlace* place = nullptr;
    long value = 0;  // degrees, or tenths of a millimetre
};

struct SetOfExtremes {
    Extreme warmest;
    Extreme wettest;
    Extreme coldest;
};

// `better` decides whether a value beats the one held; the first place keeps a tie.
void consider(Extreme& held, const ListedPlace& place, long value, bool better) {
    // The caller has already compared against value, which is 0 while no place is held, so the
    // null test is needed to take the first place. With a first low of 5 degrees, 5 < 0 is false,
    // yet the place is held.
    if (held.place == nullptr || better) held = {&place, value};
}

SetOfExtremes extremesOf(const std::vector<ListedPlace>& list, const PlaceDirectory& directory,
                         std::chrono::system_clock::time_point now, const SymbolTable& symbols) {
    SetOfExtremes set;
    for (const ListedPlace& listed : list) {
        // A place the forecast route would not answer for has no forecast to agree with.
        if (!std::ranges::all_of(listed.place.names, xmlCanCarry) || !xmlCanCarry(listed.name))
            continue;
        PlaceRequest place = listed.place;
        // Filled in just as the forecast route does, because the forecast is made from this
        // request.
        place.knownPosition = directory.find(place);
        const PlaceForecast forecast = placeForecast(place, now, symbols);
        const Date today = forecast.today;
        long high = LONG_MIN;
        long low = LONG_MAX;
        // Whole tenths are summed, not the raw amounts: two periods of 0.24 mm are shown as 0.2
        // each and give 4 tenths, where the raw sum of 0.48 would round to 0.5.
        long tenths = 0;
        for (const PeriodWeather& period : forecast.series) {
            // Relies on today's periods standing at the front of the series. The scan does not
            // begin at forecast.first, so periods of today that the forecast's table leaves out
            // still count.
            if (period.date != today) break;
            high = std::max<long>(high, period.temperature);
            low = std::min<long>(low, period.temperature);
            // As the document rounds each period to tenths.
            tenths += std::lround(shownPrecipitation(period) * 10.0);
        }
        consider(set.warmest, listed, high, high > set.warmest.value);
        consider(set.wettest, listed, tenths, tenths > set.wettest.value);
        consider(set.coldest, listed, low, low < set.coldest.value);
    }
    return set;
}

// For example, 47 gives "4.7" and 5 gives "0.5".
std::string tenthsText(long tenths) {
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// Writes the place and its value as two neighbouring elements, so their order is what ties them
// together. Nothing is written when the list was empty or all its places were skipped.
void writePlace(XmlWriter& xml, const Extreme& extreme, std::string_view element,
                std::string_view unit, const std::string& value) {
    if (extreme.place == nullptr) return;
    xml.empty("location",
              {{"name", extreme.place->name}, {"country", extreme.place->place.countryName()}});
    xml.empty(element, {{"unit", std::string(unit)}, {"value", value}});
}

void writeSet(XmlWriter& xml, const SetOfExtremes& set) {
    writePlace(xml, set.warmest, "highestTemperature", "celsius",
               std::to_string(set.warmest.value));
    writePlace(xml, set.wettest, "maximumPrecipitation", "mm", tenthsText(set.wettest.value));
    writePlace(xml, set.coldest, "lowestTemperature", "celsius", std::to_string(set.coldest.value));
}

}  // namespace

std::string extremesDocument(const PlaceDirectory& places,
                             std::chrono::system_clock::time_point now,
                             const SymbolTable& symbols) {
    const Date today = toLocal(now).date;
    XmlWriter xml;
    xml.open("weatherdata");
    xml.open("meta");
    xml.empty("model", {{"name", "tovo stand-in, made-up forecasts"},
                        {"from", formatDateTime(today, 0)},
                        {"to", formatDateTime(addDays(today, 1), 0)}});
    xml.close();
    // No element wraps either set: only the order tells the Norwegian extremes from those of the
    // world.
    writeSet(xml, extremesOf(places.norwegianPlaces(), places, now, symbols));
    writeSet(xml, extremesOf(places.worldPlaces(), places, now, symbols));
    return xml.finish();
}

}  // namespace standin
