// What the network tests of the platform share: a delegate that writes down every callback of
// its connection, and requests made from addresses.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/MutableData.h"
#include "platform/RunLoop.h"
#include "platform/URL.h"
#include "platform/URLConnection.h"

namespace tovo::test {

// Writes every callback as one event: "response 200", "data", "fail -1004", "finish".
class Recorder : public platform::URLConnectionDelegate {
  public:
    void connectionDidReceiveResponse(platform::URLConnection& /*c*/,
                                      const platform::URLResponse& r) override {
        // A redirect or second answer would add another event, while `response` keeps only the
        // latest one.
        events.push_back("response " + std::to_string(r.statusCode));
        response = r;
    }
    // Back-to-back chunks share one "data" event, because how a body is split on the way is not
    // fixed. A body that comes in three pieces gives one "data" in `events`, 3 in `chunks` and the
    // joined bytes in `body`.
    void connectionDidReceiveData(platform::URLConnection& /*c*/, std::string_view data) override {
        if (events.empty() || events.back() != "data") events.emplace_back("data");
        ++chunks;
        body->appendData(data);
    }
    void connectionDidFailWithError(platform::URLConnection& /*c*/,
                                    const platform::Error& e) override {
        events.push_back("fail " + std::to_string(e.code));
        error = e;
    }
    void connectionDidFinishLoading(platform::URLConnection& /*c*/) override {
        events.emplace_back("finish");
    }

    // Only the last event counts, and `rfind("fail", 0)` matches at the start alone, so "fail
    // -1004" ends the wait whatever its code. With no events yet the answer is false, which also
    // keeps `back()` off an empty vector.
    bool over() const {
        return !events.empty() &&
               (events.back() == "finish" || events.back().rfind("fail", 0) == 0);
    }

    std::vector<std::string> events;
    std::optional<platform::URLResponse> response;
    std::optional<platform::Error> error;
    std::shared_ptr<platform::MutableData> body = platform::MutableData::data();
    int chunks = 0;
};

// A bad address is reported by a non-fatal check, so the function still returns a request, then
// made from a default URL.
inline platform::URLRequest requestFor(const std::string& address, double timeout = 10.0) {
    const std::optional<platform::URL> url = platform::URL::URLWithString(address);
    EXPECT_TRUE(url.has_value()) << address;
    platform::URLRequest request =
        platform::URLRequest::requestWithURL(url.value_or(platform::URL()));
    request.timeoutInterval = timeout;
    return request;
}

// The default wait is twice the default request timeout of 10 seconds, so a timeout can be
// recorded as a failure before the wait gives up.
inline bool pumpUntilOver(const Recorder& r, double seconds = 20.0) {
    return platform::RunLoop::main().runUntil([&] { return r.over(); }, seconds);
}

}  // namespace tovo::test
