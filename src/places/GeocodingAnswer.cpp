// The reading of a geocoding answer in the completion: each result whose components name a
// place with its county becomes a place record with a forecast address in the search results.
#include <memory>

#include "places/PlaceNO.h"
#include "places/placeWW.h"
#include "platform/Application.h"
#include "platform/JSON.h"
#include "platform/Log.h"
#include "platform/Unicode.h"
#include "screen/Settings.h"
#include "screen/tovoAppDelegate.h"

using platform::JSONValue;
using platform::NSLog;
using platform::Text;

namespace {

// What the components of one result have named so far.
struct Names {
    Text country;
    Text county;
    Text municipality;
    Text locality;
};

// The forecast service's address of a place: the site, then "/place/" and the names, with "_"
// for every blank. The forecast request escapes the address in ISO-8859-1, so a name that it
// cannot hold (İzmir, Łódź) is written wholly in plain letters, as the place lists write
// theirs; a name with no plain form stays as it is, and its forecast cannot be requested.
std::string forecastAddress(std::initializer_list<std::string> names) {
    std::string address =
        platform::Application::sharedApplication().setting(settings::kForecastSite) + "/place";
    for (const std::string& name : names)
        address += "/" + platform::latin1PlainForm(name).value_or(name);
    address += "/forecast.xml";
    return platform::stringByReplacingOccurrencesOfString(address, " ", "_");
}

std::shared_ptr<PlaceNO> norwegianPlace(const Names& n, const std::string& address) {
    auto place = std::make_shared<PlaceNO>();
    place->setStedsnavnEN(n.locality);
    place->setPri("99");
    place->setStedstypeNN(n.county);
    place->setStedstypeBM(n.county);
    place->setStedstypeEN(n.county);
    place->setKommune(n.municipality);
    place->setFylke(n.county);
    place->setNnXML(address);
    place->setBmXML(address);
    place->setEnXML(address);
    return place;
}

std::shared_ptr<placeWW> placeAbroad(const Names& n, const Text& name, const std::string& address) {
    auto place = std::make_shared<placeWW>();
    place->setLandskode("int");
    place->setStedsnavnNN(name);
    place->setStedsnavnBM(name);
    place->setStedsnavnEN(name);
    place->setStedstypeNN("");
    place->setStedstypeBM("");
    place->setStedstypeEN(n.county);
    place->setLandsnavnNN(n.country);
    place->setLandsnavnBM(n.country);
    place->setLandsnavnEN(n.country);
    place->setNnXML(address);
    place->setBmXML(address);
    place->setEnXML(address);
    return place;
}

// The text of the component's first type; absent when it has none.
Text firstType(const JSONValue& component) {
    const JSONValue* types = component.objectForKey("types");
    const JSONValue* first = types ? types->objectAtIndex(0) : nullptr;
    return first ? first->textValue() : std::nullopt;
}

}  // namespace

void tovoAppDelegate::readGeocodingAnswer(const Text& text) {
    NSLog("Lookup response: %@", {text});
    const auto answer =
        text ? platform::JSONSerialization::JSONObjectWithData(*text) : std::nullopt;
    const auto status = answer ? answer->valueForKey("status") : std::nullopt;
    const Text statusText = status ? status->textValue() : std::nullopt;
    NSLog("MyStatus: %@", {statusText});
    if (!platform::textEquals(statusText, "OK")) {
        NSLog("No results");
        return;
    }

    // Each result's list of components, null for a result without one.
    const auto componentLists = answer->valueForKeyPath("results.address_components");
    const JSONValue::List none;
    const JSONValue::List* results = componentLists ? componentLists->listValue() : nullptr;
    for (const JSONValue& components : results ? *results : none) {
        // A result without a list of components is no place.
        if (components.count() == 0 || components.listValue() == nullptr) continue;
        Names n;
        for (const JSONValue& component : *components.listValue()) {
            const JSONValue* longName = component.objectForKey("long_name");
            // Only a name that is text can name anything; a component without one unsets
            // the value it names.
            if (component.dictionaryValue() == nullptr ||
                (longName != nullptr && longName->kind() != JSONValue::Kind::Text)) {
                continue;
            }
            const Text name = longName ? longName->textValue() : std::nullopt;
            const Text type = firstType(component);
            if (platform::textEquals(type, "country")) {
                n.country = name;
                NSLog("LAND --------> %@", {name});
            } else if (platform::textEquals(type, "administrative_area_level_1")) {
                n.county = name;
                NSLog("FYLKE --------> %@", {name});
            } else if (platform::textEquals(type, "administrative_area_level_2")) {
                n.municipality = name;
                NSLog("KOMMUNE --------> %@", {name});
            } else if (platform::textEquals(type, "locality")) {
                n.locality = name;
                NSLog("STED --------> %@", {name});
            }

            // A record is made as soon as its values are complete; the components after it
            // start afresh.
            if (platform::textEquals(n.country, "Norway")) {
                if (n.county && n.municipality && n.locality) {
                    NSLog("Add Norwegian: %@ - %@ - %@ \n\n",
                          {n.country, n.county, n.municipality});
                    const std::string address =
                        forecastAddress({*n.country, *n.county, *n.municipality, *n.municipality});
                    NSLog("XMLSTRING: %@", {address});
                    searchArray.push_back(norwegianPlace(n, address));
                    NSLog("SA COUNT: %i", {searchArray.size()});
                    n = Names();
                }
            } else if (n.country) {
                if (n.county && (n.municipality || n.locality)) {
                    const Text placeName = n.municipality ? n.municipality : n.locality;
                    NSLog("Add International: %@ - %@ - %@ \n\n", {n.country, n.county, placeName});
                    const std::string address =
                        forecastAddress({*n.country, *n.county, *placeName});
                    NSLog("XMLSTRING: %@", {address});
                    searchArray.push_back(placeAbroad(n, placeName, address));
                    n = Names();
                }
            }
        }
    }
    fitResultTable();
}
