// The geocoding service at "/maps/api/geocode/json?address=...&sensor=false": the places of the
// gazetteer that the address names, as the JSON answer of a geocoding service gives them.
#pragma once

#include <cstddef>

#include "standin/Gazetteer.h"
#include "standin/Route.h"

namespace standin {

class GeocodingRoute final : public Route {
  public:
    // Results in one answer at most.
    static constexpr std::size_t kMaximumResults = 5;

    explicit GeocodingRoute(const Gazetteer& gazetteer) : gazetteer_(gazetteer) {}

    // "OK" with the places found; "ZERO_RESULTS" when none is; "INVALID_REQUEST" when the
    // query has no address or only blanks for one.
    std::optional<Reply> answer(const RouteRequest& request) const override;

  private:
    const Gazetteer& gazetteer_;
};

}  // namespace standin
