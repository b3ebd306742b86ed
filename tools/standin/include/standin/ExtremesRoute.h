// The extremes document at "/weatherapi/extremeswwc/1.0/", made once a day: it changes only
// with the date.
#pragma once

#include <mutex>
#include <string>

#include "standin/PlaceDirectory.h"
#include "standin/Route.h"
#include "standin/SymbolTable.h"

namespace standin {

class ExtremesRoute final : public Route {
  public:
    ExtremesRoute(const SymbolTable& symbols, const PlaceDirectory& places, Clock clock);

    std::optional<Reply> answer(const RouteRequest& request) const override;

  private:
    const SymbolTable& symbols_;
    const PlaceDirectory& places_;
    Clock clock_;
    // Requests are served on several threads at once.
    mutable std::mutex mutex_;
    mutable std::string date_;
    mutable std::string document_;
};

}  // namespace standin
