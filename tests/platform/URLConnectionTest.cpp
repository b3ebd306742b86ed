// Asynchronous connections over real loopback sockets, and the values they carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ConnectionRecorder.h"
#include "platform/MutableData.h"
#include "platform/RunLoop.h"
#include "platform/URL.h"
#include "platform/URLConnection.h"
#include "support/scripted/ScriptedServer.h"

using platform::Error;
using platform::MutableData;
using platform::RunLoop;
using platform::URL;
using platform::URLConnection;
using platform::URLRequest;
using platform::URLResponse;
using tovo::test::pumpUntilOver;
using tovo::test::Recorder;
using tovo::test::requestFor;
using tovo::test::Script;
using tovo::test::ScriptedServer;

namespace {

std::string refusedAddress() {
    return "http://127.0.0.1:" + std::to_string(tovo::test::closedLoopbackPort()) + "/";
}

std::string bigBody() {
    std::string body;
    for (int i = 0; body.size() < 3'000'000; ++i) body += std::to_string(i) + ",";
    return body;
}

}  // namespace

TEST(URLTest, AcceptsOnlyAbsoluteStrictWebAddresses) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"http://example.org/a?b=c&d=%C3%B8#top", true},
        {"https://127.0.0.1:8080/x%20y", true},
        {"HTTP://Example.org/", true},
        {"ftp://example.org/file", false},
        {"/relative/path", false},
        {"http:///no-host", false},
        {"http://example.org/a b", false},
        {"http://example.org/\xC3\xB8", false},
        {"http://example.org/%zz", false},
        {"http://example.org/{x}", false},
        {"http://example.org:99999/", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const std::optional<URL> url = URL::URLWithString(c.text);
        EXPECT_EQ(url.has_value(), c.valid) << c.text;
        if (url) {
            EXPECT_EQ(url->absoluteString(), c.text);
        }
    }
}

TEST(URLTest, ResolvesReferencesAgainstABaseUnderTheSameRules) {
    const std::optional<URL> base =
        URL::URLWithString("http://127.0.0.1:8080/place/a/forecast.xml");
    ASSERT_TRUE(base.has_value());
    const struct {
        const char* reference;
        const char* resolved;  // null: no address
    } cases[] = {
        {"/x", "http://127.0.0.1:8080/x"},
        {"b.xml?q=%2F", "http://127.0.0.1:8080/place/a/b.xml?q=%2F"},
        {"../c", "http://127.0.0.1:8080/place/c"},
        {"//example.org/y", "http://example.org/y"},
        {"https://example.org/T%F8nsberg", "https://example.org/T%F8nsberg"},
        {"/a b", nullptr},
        {"/R\xC3\xB8ros", nullptr},
        {"/%zz", nullptr},
        {"ftp://example.org/file", nullptr},
        {"file:///etc/passwd", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<URL> url = URL::URLWithString(c.reference, *base);
        EXPECT_EQ(url.has_value(), c.resolved != nullptr) << c.reference;
        if (url && c.resolved) {
            EXPECT_EQ(url->absoluteString(), c.resolved) << c.reference;
        }
    }
}

TEST(URLTest, ErrorDescriptionNamesDomainCodeAndText) {
    const Error e{-1004, platform::URLErrorDomain, "Could not connect to the server."};
    EXPECT_EQ(e.description(),
              "Error Domain=URLErrorDomain Code=-1004 \"Could not connect to the server.\"");
    EXPECT_EQ(URLRequest::requestWithURL(URL()).timeoutInterval, 60.0);
}

TEST(MutableDataTest, GrowsTruncatesAndAppends) {
    auto data = MutableData::data();
    data->appendData("abc");
    data->appendData(std::string_view("\0d", 2));
    EXPECT_EQ(data->bytes(), std::string("abc\0d", 5));
    data->setLength(2);
    EXPECT_EQ(data->bytes(), "ab");
    data->setLength(4);
    EXPECT_EQ(data->length(), 4u);
    EXPECT_EQ(data->bytes(), std::string("ab\0\0", 4));
}

TEST(URLConnectionTest, DeliversResponseThenBodyThenFinish) {
    const std::string big = bigBody();
    ScriptedServer server;
    server.script("/big", Script::respond(200, "text/plain", big));
    server.script("/error",
                  Script::respond(500, "text/html; charset=utf-8", "<html>broken</html>"));
    server.setFallback(Script::respond(200, "application/xml; charset=utf-8", "<weatherdata/>"));
    const struct {
        const char* path;
        int status;
        std::string body;
        const char* mime;
    } cases[] = {
        {"/small", 200, "<weatherdata/>", "application/xml"},
        {"/big", 200, big, "text/plain"},
        {"/error", 500, "<html>broken</html>", "text/html"},
    };
    for (const auto& c : cases) {
        Recorder r;
        auto connection =
            URLConnection::connectionWithRequest(requestFor(server.baseUrl() + c.path), &r);
        ASSERT_TRUE(pumpUntilOver(r)) << c.path;
        EXPECT_EQ(r.events, (std::vector<std::string>{"response " + std::to_string(c.status),
                                                      "data", "finish"}))
            << c.path;
        EXPECT_TRUE(r.body->bytes() == c.body) << c.path << " got " << r.body->length() << " bytes";
        ASSERT_TRUE(r.response.has_value());
        EXPECT_EQ(r.response->mimeType, c.mime);
        EXPECT_EQ(r.response->expectedContentLength, static_cast<long long>(c.body.size()));
        EXPECT_EQ(r.response->url, server.baseUrl() + c.path);
        EXPECT_EQ(connection->request().url.absoluteString(), server.baseUrl() + c.path);
    }
    EXPECT_EQ(URLConnection::inFlight(), 0u);
}

TEST(URLConnectionTest, LargeBodyArrivesInSeveralChunks) {
    const std::string big = bigBody();
    // Trickled, so the client cannot have it all in one read.
    constexpr size_t kSlice = size_t{256} * 1024;
    std::vector<std::string> slices;
    for (size_t at = 0; at < big.size(); at += kSlice) slices.push_back(big.substr(at, kSlice));
    ScriptedServer server;
    server.script("/big", Script::slow(200, "text/plain", slices, std::chrono::milliseconds(5)));
    Recorder r;
    auto connection =
        URLConnection::connectionWithRequest(requestFor(server.baseUrl() + "/big"), &r);
    ASSERT_TRUE(pumpUntilOver(r));
    EXPECT_GT(r.chunks, 1);
    EXPECT_TRUE(r.body->bytes() == big);
    EXPECT_EQ(r.events.back(), "finish");
}

TEST(URLConnectionTest, TransportFailuresEndWithOneFailureAndNoFinish) {
    ScriptedServer server;
    // Announces a thousand bytes, sends ten, hangs up.
    server.script("/cut", Script::raw("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"
                                      "Content-Length: 1000\r\n\r\n0123456789"));
    server.script("/silent", Script::hang());
    const struct {
        std::string address;
        double timeout;
        int code;
    } cases[] = {
        {refusedAddress(), 10.0, platform::URLErrorCode::CannotConnectToHost},
        {server.baseUrl() + "/cut", 10.0, platform::URLErrorCode::NetworkConnectionLost},
        {server.baseUrl() + "/silent", 0.5, platform::URLErrorCode::TimedOut},
        {"http://no-such-host.invalid/", 10.0, platform::URLErrorCode::CannotFindHost},
    };
    for (const auto& c : cases) {
        Recorder r;
        auto connection =
            URLConnection::connectionWithRequest(requestFor(c.address, c.timeout), &r);
        ASSERT_TRUE(pumpUntilOver(r)) << c.address;
        // Later callbacks would land here if a failure were not the end.
        RunLoop::main().runUntil([] { return false; }, 0.1);
        ASSERT_FALSE(r.events.empty());
        EXPECT_EQ(r.events.back(), "fail " + std::to_string(c.code)) << c.address;
        EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "finish"), 0) << c.address;
        EXPECT_EQ(std::count_if(r.events.begin(), r.events.end(),
                                [](const std::string& e) { return e.rfind("fail", 0) == 0; }),
                  1);
        ASSERT_TRUE(r.error.has_value());
        EXPECT_EQ(r.error->domain, platform::URLErrorDomain);
        EXPECT_FALSE(r.error->localizedDescription.empty());
    }
    EXPECT_EQ(URLConnection::inFlight(), 0u);
}

TEST(URLConnectionTest, SendsOnlyThePlatformsHeadersAndTheRawPath) {
    ScriptedServer server;
    server.setFallback(
        Script::respond(200, "text/plain", "ok").withHeader("Set-Cookie", "session=1; Path=/"));
    const std::string path = "/place/Troms%F8/K%C3%B8benhavn%20X/forecast.xml?q=a%2Fb";
    for (int round = 0; round < 2; ++round) {  // the second would carry a stored cookie
        Recorder r;
        auto connection =
            URLConnection::connectionWithRequest(requestFor(server.baseUrl() + path), &r);
        ASSERT_TRUE(pumpUntilOver(r));
    }
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.requestLine(), "GET " + path + " HTTP/1.1");
        EXPECT_EQ(request.header("User-Agent"), "tovo/1.0 (Qt)");
        EXPECT_EQ(request.header("Cookie"), std::nullopt);
        EXPECT_EQ(request.header("Authorization"), std::nullopt);
    }
}

TEST(URLConnectionTest, FollowsWebRedirectsOnly) {
    ScriptedServer target;
    target.setFallback(Script::respond(200, "text/plain", "moved here"));
    ScriptedServer server;
    server.script("/elsewhere", Script::respond(302, "text/html", "<a>gone</a>")
                                    .withHeader("Location", target.baseUrl() + "/new"));
    server.setFallback(
        Script::respond(302, "text/html", "").withHeader("Location", "ftp://127.0.0.1/file"));
    Recorder followed;
    auto a = URLConnection::connectionWithRequest(requestFor(server.baseUrl() + "/elsewhere"),
                                                  &followed);
    ASSERT_TRUE(pumpUntilOver(followed));
    EXPECT_EQ(followed.events, (std::vector<std::string>{"response 200", "data", "finish"}));
    EXPECT_EQ(followed.body->bytes(), "moved here");
    ASSERT_TRUE(followed.response.has_value());
    EXPECT_EQ(followed.response->url, target.baseUrl() + "/new");

    Recorder refused;
    auto b = URLConnection::connectionWithRequest(requestFor(server.baseUrl() + "/ftp"), &refused);
    ASSERT_TRUE(pumpUntilOver(refused));
    EXPECT_EQ(refused.events.back(),
              "fail " + std::to_string(platform::URLErrorCode::UnsupportedURL));
}

TEST(URLConnectionTest, ConnectionsInFlightReportToTheirOwnDelegates) {
    ScriptedServer server;
    // Both answers are held until both requests have arrived, so they overlap.
    for (const char* path : {"/one", "/two"}) {
        server.script(
            path, Script::held(Script::respond(200, "text/plain", std::string("body of ") + path)));
    }
    Recorder first;
    Recorder second;
    auto a = URLConnection::connectionWithRequest(requestFor(server.baseUrl() + "/one"), &first);
    auto b = URLConnection::connectionWithRequest(requestFor(server.baseUrl() + "/two"), &second);
    EXPECT_EQ(URLConnection::inFlight(), 2u);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requests().size() == 2; }, 10.0));
    server.release();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return first.over() && second.over(); }, 20.0));
    EXPECT_EQ(first.body->bytes(), "body of /one");
    EXPECT_EQ(second.body->bytes(), "body of /two");
    EXPECT_EQ(first.events.back(), "finish");
    EXPECT_EQ(second.events.back(), "finish");
    EXPECT_EQ(URLConnection::inFlight(), 0u);
}

namespace {

// Cancels its connection on the response and starts a follow-up connection from the callback.
class CancelOnResponse : public Recorder {
  public:
    explicit CancelOnResponse(URLRequest next) : next_(std::move(next)) {}
    void connectionDidReceiveResponse(URLConnection& c, const URLResponse& r) override {
        Recorder::connectionDidReceiveResponse(c, r);
        c.cancel();
        followUp = URLConnection::connectionWithRequest(next_, &followUpRecorder);
    }
    Recorder followUpRecorder;
    std::shared_ptr<URLConnection> followUp;

  private:
    URLRequest next_;
};

}  // namespace

TEST(URLConnectionTest, CancelFromACallbackStopsAllFurtherCallbacks) {
    ScriptedServer server;
    server.script("/held", Script::heldBody(200, "text/plain", "body"));
    server.setFallback(Script::respond(200, "text/plain", "next"));
    CancelOnResponse r(requestFor(server.baseUrl() + "/next"));
    URLConnection::connectionWithRequest(requestFor(server.baseUrl() + "/held"),
                                         &r);  // kept by the platform
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return r.followUpRecorder.over(); }, 20.0));
    server.release();
    // The held body has been sent; give it every chance to be (wrongly) delivered.
    RunLoop::main().runUntil([] { return false; }, 0.3);
    EXPECT_EQ(r.events, (std::vector<std::string>{"response 200"}));
    EXPECT_EQ(r.followUpRecorder.body->bytes(), "next");
    EXPECT_EQ(URLConnection::inFlight(), 0u);
}

TEST(URLConnectionTest, CancelledOrDestroyedDelegatesAreNotCalled) {
    ScriptedServer server;
    server.setFallback(Script::respond(200, "text/plain", "x"));
    Recorder cancelledDelegate;
    auto cancelled = URLConnection::connectionWithRequest(requestFor(server.baseUrl() + "/a"),
                                                          &cancelledDelegate);
    cancelled->cancel();
    EXPECT_EQ(URLConnection::inFlight(), 0u);

    // A new delegate in the old one's storage would receive calls meant for the old one.
    std::optional<Recorder> slot(std::in_place);
    URLConnection::connectionWithRequest(requestFor(server.baseUrl() + "/b"), &*slot);
    slot.reset();
    slot.emplace();
    Recorder witness;
    auto later =
        URLConnection::connectionWithRequest(requestFor(server.baseUrl() + "/c"), &witness);
    ASSERT_TRUE(pumpUntilOver(witness));
    ASSERT_TRUE(RunLoop::main().runUntil([] { return URLConnection::inFlight() == 0; }, 20.0));
    EXPECT_TRUE(cancelledDelegate.events.empty());
    EXPECT_TRUE(slot->events.empty());
}
