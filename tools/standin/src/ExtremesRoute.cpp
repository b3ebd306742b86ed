/*
 * Answers GET for one fixed path with the extremes document and gives no reply to other requests.
 * The document is kept for the local date, since building it takes a forecast for the places of
 * both lists.
 */
#include "standin/ExtremesRoute.h"

#include "standin/ExtremesDocument.h"
#include "standin/LocalClock.h"

namespace standin {

ExtremesRoute::ExtremesRoute(const SymbolTable& symbols, const PlaceDirectory& places, Clock clock)
    : symbols_(symbols), places_(places), clock_(std::move(clock)) {}

std::optional<Reply> ExtremesRoute::answer(const RouteRequest& request) const {
    if (request.method != "GET" || request.rawPath != "/weatherapi/extremeswwc/1.0/")
        return std::nullopt;
    const auto now = clock_();
    const std::string date = formatDate(toLocal(now).date);
    // Held while the document is built, so simultaneous first requests of a day wait for one
    // build. It guards date_ and document_ together.
    const std::lock_guard lock(mutex_);
    if (date != date_ || document_.empty()) {
        document_ = extremesDocument(places_, now, symbols_);
        date_ = date;
    }
    return Reply{200, "application/xml; charset=utf-8", document_};
}

}  // namespace standin
