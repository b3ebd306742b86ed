// Forecast documents at "/place/.../forecast.xml", three names abroad and four in Norway.
// Looks the place up in the place lists and asks the generator for the document.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "standin/PlaceDirectory.h"
#include "standin/Route.h"
#include "standin/SymbolTable.h"

namespace standin {

// The place a GET of "/place/<names>/<leaf>" asks for, with its position when the place lists
// know it; nothing for another request, or for a place no forecast document could name.
std::optional<PlaceRequest> requestedPlace(const RouteRequest& request, std::string_view leaf,
                                           const PlaceDirectory& places);

class ForecastRoute final : public Route {
  public:
    ForecastRoute(const SymbolTable& symbols, const PlaceDirectory& places, Clock clock,
                  std::string siteUrl);

    std::optional<Reply> answer(const RouteRequest& request) const override;

  private:
    const SymbolTable& symbols_;
    const PlaceDirectory& places_;
    Clock clock_;
    std::string siteUrl_;
};

}  // namespace standin
