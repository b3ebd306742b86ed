// The home page at "/": says plainly that this is a stand-in with made-up forecasts. The
// credit link of every forecast document points here. And the maker's page at "/maker",
// where tovo's logo link goes on loopback, which says what it stands in for.
#pragma once

#include "standin/Route.h"

namespace standin {

class HomeRoute final : public Route {
  public:
    std::optional<Reply> answer(const RouteRequest& request) const override;
};

}  // namespace standin
