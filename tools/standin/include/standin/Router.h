// Hands each request to the first route family that answers it; nobody answering means 404.
// New kinds of documents are new Route classes added here, nothing else changes.
#pragma once

#include <memory>
#include <vector>

#include "standin/Route.h"

namespace standin {

class Router {
  public:
    void add(std::unique_ptr<Route> route) { routes_.push_back(std::move(route)); }
    Reply dispatch(const RouteRequest& request) const;

  private:
    std::vector<std::unique_ptr<Route>> routes_;
};

Reply notFound();

}  // namespace standin
