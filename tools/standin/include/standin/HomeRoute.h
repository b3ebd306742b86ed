// The home page at "/": says plainly that this is a stand-in with made-up forecasts.
// The credit link of every forecast document points here.
#pragma once

#include "standin/Route.h"

namespace standin {

class HomeRoute final : public Route {
  public:
    std::optional<Reply> answer(const RouteRequest& request) const override;
};

}  // namespace standin
