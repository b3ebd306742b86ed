// Meteogram images at "/place/.../meteogram.png", beside every forecast document: the
// place's made-up forecast of the moment, drawn.
#pragma once

#include "standin/ForecastRoute.h"
#include "standin/Meteogram.h"

namespace standin {

class MeteogramRoute final : public Route {
  public:
    MeteogramRoute(const SymbolTable& symbols, const PlaceDirectory& places, Clock clock,
                   MeteogramArt art);

    std::optional<Reply> answer(const RouteRequest& request) const override;

  private:
    const SymbolTable& symbols_;
    const PlaceDirectory& places_;
    Clock clock_;
    MeteogramArt art_;
};

}  // namespace standin
