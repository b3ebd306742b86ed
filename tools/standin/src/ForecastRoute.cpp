/*
 * Turns a GET for a place's forecast.xml into the forecast document. requestedPlace checks and
 * completes the request, and answer renders it with the current time.
 */
#include "standin/ForecastRoute.h"

#include <algorithm>

#include "standin/ForecastDocument.h"
#include "standin/TextCodec.h"

namespace standin {

ForecastRoute::ForecastRoute(const SymbolTable& symbols, const PlaceDirectory& places, Clock clock,
                             std::string siteUrl)
    : symbols_(symbols), places_(places), clock_(std::move(clock)), siteUrl_(std::move(siteUrl)) {}

// Returns nothing for another method, a path that does not parse with this leaf, or a name that
// XML cannot carry. The leaf is a parameter, so the same checks can serve other documents about a
// place.
std::optional<PlaceRequest> requestedPlace(const RouteRequest& request, std::string_view leaf,
                                           const PlaceDirectory& places) {
    if (request.method != "GET") return std::nullopt;
    auto place = parsePlacePath(request.rawPath, leaf);
    if (!place) return std::nullopt;
    // No well-formed document can name it: the place does not exist rather than a broken
    // answer.
    if (!std::ranges::all_of(place->names, xmlCanCarry)) return std::nullopt;
    // Looked up after the checks and stored in the request, which is how the position reaches
    // placeForecast.
    place->knownPosition = places.find(*place);
    return place;
}

std::optional<Reply> ForecastRoute::answer(const RouteRequest& request) const {
    const auto place = requestedPlace(request, "forecast.xml", places_);
    if (!place) return std::nullopt;
    // The clock is read for each request and the document is built anew; nothing is kept between
    // requests.
    return Reply{200, "application/xml; charset=utf-8",
                 forecastDocument(*place, clock_(), symbols_, siteUrl_)};
}

}  // namespace standin
