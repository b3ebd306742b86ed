// The synchronous download: what it returns, and that the caller's run loop stands still.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "LoopbackServer.h"
#include "platform/Download.h"
#include "platform/RunLoop.h"
#include "platform/URL.h"
#include "platform/URLConnection.h"

using platform::dataWithContentsOfURL;
using platform::RunLoop;
using platform::URL;
using tovo_test::Exchange;
using tovo_test::httpResponse;
using tovo_test::LoopbackServer;

namespace {

URL urlOf(const std::string& address) {
    const std::optional<URL> url = URL::URLWithString(address);
    EXPECT_TRUE(url.has_value()) << address;
    return url.value_or(URL());
}

LoopbackServer::Handler pages() {
    return [](const Exchange& x) {
        if (x.target() == "/missing") {
            x.send(httpResponse(404, "Not Found", "text/html", "<h1>no such page</h1>"));
        } else if (x.target() == "/silent") {
            x.waitFor([] { return false; });
        } else {
            const bool polite =
                x.head().find("\r\nUser-Agent: tovo/1.0 (Qt)\r\n") != std::string::npos;
            x.send(httpResponse(200, "OK", "text/plain", polite ? "page " + x.target() : "who?"));
        }
    };
}

class Counter : public platform::URLConnectionDelegate {
  public:
    void connectionDidReceiveResponse(platform::URLConnection& /*c*/,
                                      const platform::URLResponse& /*r*/) override {
        ++calls;
    }
    void connectionDidFinishLoading(platform::URLConnection& /*c*/) override {
        ++calls;
        finished = true;
    }
    int calls = 0;
    bool finished = false;
};

}  // namespace

TEST(DownloadTest, ReturnsTheBodyWhateverTheStatus) {
    LoopbackServer server(pages());
    EXPECT_EQ(dataWithContentsOfURL(urlOf(server.url("/today.xml"))),
              std::optional<std::string>("page /today.xml"));
    EXPECT_EQ(dataWithContentsOfURL(urlOf(server.url("/missing"))),
              std::optional<std::string>("<h1>no such page</h1>"));
}

TEST(DownloadTest, AbsentWhenTheTransferFails) {
    LoopbackServer server(pages());
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/";
    EXPECT_FALSE(dataWithContentsOfURL(urlOf(refused)).has_value());
    EXPECT_FALSE(dataWithContentsOfURL(urlOf(server.url("/silent")), 0.5).has_value());
}

TEST(DownloadTest, WorksFromAnotherThread) {
    LoopbackServer server(pages());
    std::optional<std::string> body;
    std::thread other([&] { body = dataWithContentsOfURL(urlOf(server.url("/from-thread"))); });
    other.join();
    EXPECT_EQ(body, std::optional<std::string>("page /from-thread"));
}

TEST(DownloadTest, DoesNotRunTheMainLoopWhileBlocking) {
    LoopbackServer server(pages());
    Counter other;
    auto connection = platform::URLConnection::connectionWithRequest(
        platform::URLRequest::requestWithURL(urlOf(server.url("/other"))), &other);
    // Let the other connection's answer be on the wire before blocking.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !server.heads().empty(); }, 10.0));
    bool delayedCallRan = false;
    int marker = 0;
    RunLoop::main().performAfterDelay(&marker, 0, [&] { delayedCallRan = true; });

    const std::optional<std::string> body = dataWithContentsOfURL(urlOf(server.url("/blocking")));
    EXPECT_EQ(body, std::optional<std::string>("page /blocking"));
    EXPECT_FALSE(delayedCallRan);
    EXPECT_EQ(other.calls, 0);

    EXPECT_TRUE(RunLoop::main().runUntil([&] { return delayedCallRan && other.finished; }, 20.0));
}
