/*
 * Answers GET requests for exactly two paths with fixed HTML pages held in the code, and gives
 * nullopt for anything else, which tells the caller that this route has no reply. The outcome
 * depends on nothing but the method and the raw path, so equal requests get equal replies and no
 * call affects a later one.
 */
#include "standin/HomeRoute.h"

namespace standin {

std::optional<Reply> HomeRoute::answer(const RouteRequest& request) const {
    // The method is tested before any path, so a HEAD or POST to a path served here also gets
    // nullopt rather than an error reply.
    if (request.method != "GET") return std::nullopt;
    if (request.rawPath == "/maker") {
        return Reply{200, "text/html; charset=utf-8",
                     "<!DOCTYPE html>\n"
                     "<html lang=\"en\"><head><meta charset=\"utf-8\">"
                     "<title>tovo stand-in: the maker's site</title></head>\n"
                     "<body><h1>tovo stand-in: the maker's site</h1>\n"
                     "<p>This page stands in for the web site of tovo's maker, for tests and "
                     "demos. It is served by the stand-in forecast service on loopback.</p>\n"
                     "</body></html>\n"};
    }
    // Paths must match whole and as sent: "/maker/" equals neither string and ends here with
    // nullopt.
    if (request.rawPath != "/") return std::nullopt;
    return Reply{200, "text/html; charset=utf-8",
                 "<!DOCTYPE html>\n"
                 "<html lang=\"en\"><head><meta charset=\"utf-8\">"
                 "<title>tovo stand-in forecast service</title></head>\n"
                 "<body><h1>tovo stand-in forecast service</h1>\n"
                 "<p>This is a stand-in for a forecast service, for tests and demos. "
                 "Every forecast it gives is made up: do not plan anything by it.</p>\n"
                 "<p>Forecasts: <code>/place/Country/Region/Place/forecast.xml</code> or "
                 "<code>/place/Norway/County/Municipality/Place/forecast.xml</code>.</p>\n"
                 "<p>Today's extremes: <code>/weatherapi/extremeswwc/1.0/</code>, the warmest, "
                 "the wettest and the coldest place of today's four periods, first over the "
                 "Norwegian place list, then over the world list, by the same made-up "
                 "forecasts.</p>\n"
                 "</body></html>\n"};
}

}  // namespace standin
