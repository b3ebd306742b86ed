/*
 * Answers requests for a place's meteogram picture by resolving the path to a place, making its
 * forecast and painting that as a PNG. The clock is read for each request, so the picture begins
 * at the period then current.
 */
#include "standin/MeteogramRoute.h"

namespace standin {

MeteogramRoute::MeteogramRoute(const SymbolTable& symbols, const PlaceDirectory& places,
                               Clock clock, MeteogramArt art)
    : symbols_(symbols), places_(places), clock_(std::move(clock)), art_(std::move(art)) {}

std::optional<Reply> MeteogramRoute::answer(const RouteRequest& request) const {
    // Beside every forecast document, and nowhere else.
    const auto place = requestedPlace(request, "meteogram.png", places_);
    if (!place) return std::nullopt;
    return Reply{200, "image/png",
                 meteogramPng(*place, placeForecast(*place, clock_(), symbols_), art_)};
}

}  // namespace standin
