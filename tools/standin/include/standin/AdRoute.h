// The stand-in ad networks: "/ads/start" notes an application's start, "/ads/banner"
// answers a banner request with the next house banner in turn, clicking through to the
// stand-in's home page. Answers in the form tovo's banner client reads (adclients/AdAnswer.h);
// a banner request without a publisher identifier is refused.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "standin/HouseBanners.h"
#include "standin/Route.h"

namespace standin {

class AdRoute final : public Route {
  public:
    AdRoute(const std::vector<HouseBanner>& banners, std::string homePage);

    std::optional<Reply> answer(const RouteRequest& request) const override;

  private:
    Reply banner(const RouteRequest& request) const;

    const std::vector<HouseBanner>& banners_;
    std::string homePage_;
    // Requests are served from several threads at once.
    mutable std::atomic<unsigned> served_{0};
};

}  // namespace standin
