// One family of the service's addresses (home page, forecasts, ...): answers the requests it
// recognises and declines the rest, so the router can try the next family.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace standin {

// The moment the routes make their documents for; tests fix it.
using Clock = std::function<std::chrono::system_clock::time_point()>;

struct RouteRequest {
    std::string method;
    // As the client sent it, escapes and all, without the query.
    std::string rawPath;
    std::string query;
};

struct Reply {
    int status = 200;
    std::string contentType;
    std::string body;
};

class Route {
  public:
    Route() = default;
    Route(const Route&) = delete;
    Route& operator=(const Route&) = delete;
    Route(Route&&) = delete;
    Route& operator=(Route&&) = delete;
    virtual ~Route() = default;

    virtual std::optional<Reply> answer(const RouteRequest& request) const = 0;
};

}  // namespace standin
