/*
 * Answers two GET paths, one for an application's start and one for a banner, and declines
 * everything else so that another route can try. Each insists on a non-empty identifier in the
 * query, which is checked for presence only and does not change the answer.
 */
#include "standin/AdRoute.h"

#include "standin/QueryString.h"

namespace standin {

namespace {

constexpr const char* kNetwork = "tovo stand-in ad network (house banners for tovo, no real ads)";

Reply text(int status, const std::string& body) {
    return Reply{status, "text/plain; charset=utf-8", body + "\n"};
}

bool present(const std::optional<std::string>& value) {
    return value && !value->empty();
}

}  // namespace

AdRoute::AdRoute(const std::vector<HouseBanner>& banners, std::string homePage)
    : banners_(banners), homePage_(std::move(homePage)) {}

std::optional<Reply> AdRoute::answer(const RouteRequest& request) const {
    if (request.method != "GET") return std::nullopt;
    if (request.rawPath == "/ads/start") {
        if (!present(queryValue(request.query, "app"))) {
            return text(400, "no application identifier");
        }
        return text(200, std::string("start noted by the ") + kNetwork);
    }
    if (request.rawPath == "/ads/banner") return banner(request);
    return std::nullopt;
}

Reply AdRoute::banner(const RouteRequest& request) const {
    if (!present(queryValue(request.query, "publisher"))) {
        return text(400, "no publisher identifier");
    }
    if (banners_.empty()) return Reply{204, "", ""};
    // The counter moves on with each banner, so three banners go out as 0, 1, 2, 0; the empty
    // check above keeps the modulo from dividing by zero.
    const HouseBanner& b = banners_[served_.fetch_add(1) % banners_.size()];
    const bool twice = queryValue(request.query, "scale") == "2";
    // The blank line ends the text header; the PNG's raw bytes follow it.
    std::string body = "ad/1\nclick: " + homePage_ + "\nnetwork: " + kNetwork + "\n\n";
    body += twice ? b.png2x : b.png;
    return Reply{200, "application/octet-stream", std::move(body)};
}

}  // namespace standin
