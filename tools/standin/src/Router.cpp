/*
 * Offers a request to the routes in the order they are held; the first answer wins, and without
 * one the reply is a 404.
 */
#include "standin/Router.h"

namespace standin {

Reply notFound() {
    return Reply{404, "text/plain; charset=utf-8", "Not found: the stand-in has no such page.\n"};
}

Reply Router::dispatch(const RouteRequest& request) const {
    for (const auto& route : routes_) {
        if (auto reply = route->answer(request)) return *reply;
    }
    return notFound();
}

}  // namespace standin
