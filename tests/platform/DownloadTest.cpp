// The synchronous download: what it returns, and that the caller's run loop stands still.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "platform/Download.h"
#include "platform/RunLoop.h"
#include "platform/URL.h"
#include "platform/URLConnection.h"
#include "support/scripted/ScriptedServer.h"

using platform::dataWithContentsOfURL;
using platform::RunLoop;
using platform::URL;
using tovo::test::Script;
using tovo::test::ScriptedServer;

namespace {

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

// A server of small text pages, "page /PATH" each, a missing page and one that never answers.
class DownloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* page : {"/today.xml", "/from-thread", "/blocking"}) {
            server.script(page, Script::respond(200, "text/plain", std::string("page ") + page));
        }
        server.script("/missing", Script::respond(404, "text/html", "<h1>no such page</h1>"));
        server.script("/silent", Script::hang());
    }

    static URL urlOf(const std::string& address) {
        const std::optional<URL> url = URL::URLWithString(address);
        EXPECT_TRUE(url.has_value()) << address;
        return url.value_or(URL());
    }
    URL url(const std::string& path) const { return urlOf(server.baseUrl() + path); }
    // The User-Agent header the request for `path` arrived with.
    std::optional<std::string> userAgentOf(const std::string& path) const {
        const auto request = server.waitForRequest(path);
        return request ? request->header("User-Agent") : std::nullopt;
    }

    ScriptedServer server;
};

}  // namespace

TEST_F(DownloadTest, ReturnsTheBodyWhateverTheStatus) {
    EXPECT_EQ(dataWithContentsOfURL(url("/today.xml")),
              std::optional<std::string>("page /today.xml"));
    EXPECT_EQ(userAgentOf("/today.xml"), "tovo/1.0 (Qt)");
    EXPECT_EQ(dataWithContentsOfURL(url("/missing")),
              std::optional<std::string>("<h1>no such page</h1>"));
}

TEST_F(DownloadTest, AbsentWhenTheTransferFails) {
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(tovo::test::closedLoopbackPort()) + "/";
    EXPECT_FALSE(dataWithContentsOfURL(urlOf(refused)).has_value());
    EXPECT_FALSE(dataWithContentsOfURL(url("/silent"), 0.5).has_value());
}

TEST_F(DownloadTest, WorksFromAnotherThread) {
    std::optional<std::string> body;
    std::thread other([&] { body = dataWithContentsOfURL(url("/from-thread")); });
    other.join();
    EXPECT_EQ(body, std::optional<std::string>("page /from-thread"));
    EXPECT_EQ(userAgentOf("/from-thread"), "tovo/1.0 (Qt)");
}

TEST_F(DownloadTest, DoesNotRunTheMainLoopWhileBlocking) {
    // Nothing of the other connection's answer is sent before the download starts, so none of
    // its callbacks can come early; once released it waits on the main thread all the while
    // the download's own answer takes.
    server.script("/other", Script::held(Script::respond(200, "text/plain", "page /other")));
    server.script("/blocking", Script::slow(200, "text/plain", {"page ", "/blocking"},
                                            std::chrono::milliseconds(300)));
    Counter other;
    auto connection = platform::URLConnection::connectionWithRequest(
        platform::URLRequest::requestWithURL(url("/other")), &other);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !server.requests().empty(); }, 10.0));
    bool delayedCallRan = false;
    int marker = 0;
    RunLoop::main().performAfterDelay(&marker, 0, [&] { delayedCallRan = true; });

    server.release();
    const std::optional<std::string> body = dataWithContentsOfURL(url("/blocking"));
    EXPECT_EQ(body, std::optional<std::string>("page /blocking"));
    EXPECT_FALSE(delayedCallRan);
    EXPECT_EQ(other.calls, 0);

    EXPECT_TRUE(RunLoop::main().runUntil([&] { return delayedCallRan && other.finished; }, 20.0));
}
