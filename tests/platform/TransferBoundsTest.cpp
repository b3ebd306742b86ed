// What bounds every transfer against a hostile or broken server: the longest body, the
// redirects followed, the blocking download's deadline, and a clean end when the application
// object goes away with a transfer still running.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "ConnectionRecorder.h"
#include "platform/Download.h"
#include "platform/RunLoop.h"
#include "platform/URL.h"
#include "platform/URLConnection.h"
#include "support/PeakMemory.h"
#include "support/scripted/ScriptedServer.h"

extern char** environ;

namespace tovo::test {
namespace {

using namespace std::chrono_literals;
using platform::URLConnection;
using platform::URLErrorCode::DataLengthExceedsMaximum;

constexpr std::size_t kMiB = std::size_t{1024} * 1024;

platform::URL urlOf(const std::string& address) {
    const std::optional<platform::URL> url = platform::URL::URLWithString(address);
    EXPECT_TRUE(url.has_value()) << address;
    return url.value_or(platform::URL());
}

// Small limits, so that going past them costs the test little.
class TransferLimitsTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::setTransferLimits({kDocumentLimit, kImageLimit}); }
    void TearDown() override { platform::setTransferLimits(platform::TransferLimits()); }

    static constexpr std::size_t kDocumentLimit = kMiB / 2;
    static constexpr std::size_t kImageLimit = 2 * kMiB;
    ScriptedServer server;
};

TEST_F(TransferLimitsTest, BodiesPastTheLimitFailTheConnectionWithBoundedMemory) {
    const std::string length = std::to_string(64 * kMiB);
    const struct {
        const char* name;
        Script script;
        std::size_t limit;
        bool responds;  // a response before the failure
    } cases[] = {
        {"announced",
         Script::stream(200, "application/xml", 64 * kMiB).withHeader("Content-Length", length),
         kDocumentLimit, false},
        {"unannounced", Script::stream(200, "application/xml", 64 * kMiB), kDocumentLimit, true},
        {"one byte too many", Script::stream(200, "text/plain", kDocumentLimit + 1), kDocumentLimit,
         true},
        {"endless", Script::stream(200, "application/xml", std::nullopt), kDocumentLimit, true},
        {"endless error page", Script::stream(503, "text/html", std::nullopt), kDocumentLimit,
         true},
        {"endless image", Script::stream(200, "image/png", std::nullopt), kImageLimit, true},
        // An answer that is no answer is read only to be dropped, and bounded all the same.
        {"endless non-answer", Script::stream(300, "text/html", std::nullopt), kDocumentLimit,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.script("/body", c.script);
        Recorder r;
        std::shared_ptr<URLConnection> connection;
        const std::size_t growth = peakResidentGrowthDuring([&] {
            connection =
                URLConnection::connectionWithRequest(requestFor(server.baseUrl() + "/body"), &r);
            // Should the limit not hold, stop long before the machine runs out of memory.
            platform::RunLoop::main().runUntil(
                [&] { return r.over() || r.body->length() > 64 * kMiB; }, 20.0);
            connection->cancel();
        });
        ASSERT_TRUE(r.over()) << r.body->length() << " bytes and no end";
        EXPECT_EQ(r.events.back(), "fail " + std::to_string(DataLengthExceedsMaximum));
        EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "finish"), 0);
        ASSERT_TRUE(r.error.has_value());
        EXPECT_EQ(r.error->description(),
                  "Error Domain=URLErrorDomain Code=-1103 \"resource exceeds maximum size\"");
        EXPECT_LE(r.body->length(), c.limit);
        if (c.responds) {
            EXPECT_EQ(r.events.front().rfind("response ", 0), 0u);
        } else {
            EXPECT_EQ(r.events.size(), 1u);
        }
        // What the delegate gathered and what the platform held on the way, not 64 MiB.
        EXPECT_LT(growth, 24 * kMiB);
    }
    EXPECT_EQ(URLConnection::inFlight(), 0u);
}

TEST_F(TransferLimitsTest, BodiesUpToTheirKindsLimitArriveWhole) {
    const struct {
        const char* name;
        Script script;
        std::size_t length;
    } cases[] = {
        {"document at the limit", Script::stream(200, "application/xml", kDocumentLimit),
         kDocumentLimit},
        {"announced document at the limit",
         Script::stream(200, "application/xml; charset=utf-8", kDocumentLimit)
             .withHeader("Content-Length", std::to_string(kDocumentLimit)),
         kDocumentLimit},
        {"image past the document limit", Script::stream(200, "image/png", kImageLimit),
         kImageLimit},
        {"empty", Script::respond(200, "application/xml", ""), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.script("/body", c.script);
        Recorder r;
        auto connection =
            URLConnection::connectionWithRequest(requestFor(server.baseUrl() + "/body"), &r);
        ASSERT_TRUE(pumpUntilOver(r));
        EXPECT_EQ(r.events.back(), "finish");
        EXPECT_EQ(r.body->length(), c.length);
    }
}

TEST_F(TransferLimitsTest, TheBlockingDownloadIsBoundedTheSameWay) {
    server.script("/endless", Script::stream(200, "application/xml", std::nullopt));
    server.script("/image", Script::stream(200, "image/png", kImageLimit));
    std::optional<std::string> endless;
    const std::size_t growth = peakResidentGrowthDuring(
        [&] { endless = platform::dataWithContentsOfURL(urlOf(server.baseUrl() + "/endless")); });
    EXPECT_FALSE(endless.has_value());
    EXPECT_LT(growth, 24 * kMiB);
    const auto image = platform::dataWithContentsOfURL(urlOf(server.baseUrl() + "/image"));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size(), kImageLimit);
}

// Redirects, followed by the platform itself: /hop1 ... /hopN on `server`, each to the next,
// the last to /final; every second Location relative, every kind of redirect status in turn.
void scriptChain(ScriptedServer& server, int hops) {
    static constexpr std::array kStatuses{302, 301, 303, 307, 308};
    for (int i = 1; i <= hops; ++i) {
        const std::string next = i == hops ? "/final" : "/hop" + std::to_string(i + 1);
        const std::string location = i % 2 == 0 ? next : server.baseUrl() + next;
        server.script("/hop" + std::to_string(i),
                      Script::respond(kStatuses[i % kStatuses.size()], "text/html", "<a>moved</a>")
                          .withHeader("Location", location));
    }
    server.script("/final", Script::respond(200, "text/plain", "the final body"));
}

Script redirectTo(const std::string& location, int status = 302) {
    return Script::respond(status, "text/html", "").withHeader("Location", location);
}

std::vector<std::string> targetsAskedOf(const ScriptedServer& server) {
    std::vector<std::string> out;
    for (const RecordedRequest& request : server.requests()) out.push_back(request.target);
    return out;
}

TEST(RedirectTest, ChainsUpToTheHopLimitDeliverTheFinalAnswer) {
    for (const int hops : {1, 2, 3, 10}) {
        SCOPED_TRACE(hops);
        ScriptedServer server;
        scriptChain(server, hops);
        Recorder r;
        auto connection =
            URLConnection::connectionWithRequest(requestFor(server.baseUrl() + "/hop1"), &r);
        ASSERT_TRUE(pumpUntilOver(r));
        EXPECT_EQ(r.events, (std::vector<std::string>{"response 200", "data", "finish"}));
        EXPECT_EQ(r.body->bytes(), "the final body");
        ASSERT_TRUE(r.response.has_value());
        EXPECT_EQ(r.response->url, server.baseUrl() + "/final");
        // Each hop asked once, in order.
        std::vector<std::string> expected;
        for (int i = 1; i <= hops; ++i) expected.push_back("/hop" + std::to_string(i));
        expected.emplace_back("/final");
        EXPECT_EQ(targetsAskedOf(server), expected);
    }
}

TEST(RedirectTest, PastTheHopLimitAndInLoopsTheConnectionFails) {
    ScriptedServer server;
    scriptChain(server, 11);
    server.script("/loop-a", redirectTo("/loop-b"));
    server.script("/loop-b", redirectTo("/loop-a", 307));
    server.script("/self", redirectTo("/self", 301));
    for (const char* start : {"/hop1", "/loop-a", "/self"}) {
        SCOPED_TRACE(start);
        const std::size_t asked = server.requests().size();
        Recorder r;
        auto connection =
            URLConnection::connectionWithRequest(requestFor(server.baseUrl() + start), &r);
        ASSERT_TRUE(pumpUntilOver(r));
        EXPECT_EQ(r.events, (std::vector<std::string>{"fail -1007"}));
        ASSERT_TRUE(r.error.has_value());
        EXPECT_EQ(r.error->description(),
                  "Error Domain=URLErrorDomain Code=-1007 \"too many HTTP redirects\"");
        // The first request and ten hops, no more.
        EXPECT_EQ(server.requests().size() - asked, 11u);
    }
    EXPECT_FALSE(server.waitForRequest("/final", 100ms));
}

TEST(RedirectTest, EveryHopIsCheckedAndOnlyAFinalAnswerSucceeds) {
    ScriptedServer server;
    scriptChain(server, 1);
    const std::string ok = server.baseUrl() + "/hop1";
    const struct {
        const char* name;
        Script script;
        int code;
    } cases[] = {
        {"to another scheme", redirectTo("ftp://127.0.0.1/file"),
         platform::URLErrorCode::UnsupportedURL},
        {"to a file", redirectTo("file:///etc/passwd", 301),
         platform::URLErrorCode::UnsupportedURL},
        {"to an address with a blank", redirectTo("/a b"), platform::URLErrorCode::BadURL},
        {"to an address outside ASCII", redirectTo("/R\xC3\xB8ros"),
         platform::URLErrorCode::BadURL},
        {"redirect without a target", Script::respond(302, "text/html", "<a>nowhere</a>"),
         platform::URLErrorCode::BadServerResponse},
        {"multiple choices", Script::respond(300, "text/html", "<ul><li>a</li></ul>"),
         platform::URLErrorCode::BadServerResponse},
        {"not modified", Script::respond(304, "", ""), platform::URLErrorCode::BadServerResponse},
        {"use proxy", redirectTo(ok, 305), platform::URLErrorCode::BadServerResponse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Checked as well after a hop that was fine.
        server.script("/first", redirectTo("/second"));
        server.script("/second", c.script);
        Recorder r;
        auto connection =
            URLConnection::connectionWithRequest(requestFor(server.baseUrl() + "/first"), &r);
        ASSERT_TRUE(pumpUntilOver(r));
        EXPECT_EQ(r.events, (std::vector<std::string>{"fail " + std::to_string(c.code)}));
    }
    EXPECT_FALSE(server.waitForRequest("/hop1", 100ms));
}

TEST(RedirectTest, TheBlockingDownloadFollowsTheSameWay) {
    ScriptedServer server;
    scriptChain(server, 2);
    server.script("/loop", redirectTo("/loop"));
    EXPECT_EQ(platform::dataWithContentsOfURL(urlOf(server.baseUrl() + "/hop1")),
              std::optional<std::string>("the final body"));
    EXPECT_FALSE(platform::dataWithContentsOfURL(urlOf(server.baseUrl() + "/loop")).has_value());
}

// A byte every 50 ms: never idle for long, never done.
Script drip(int bytes) {
    return Script::slow(200, "text/plain", std::vector<std::string>(bytes, "."), 50ms);
}

TEST(DownloadDeadline, ADrippingServerFailsTheBlockingDownloadAtItsDeadline) {
    ScriptedServer server;
    server.script("/drip", drip(1200));  // a minute of drops
    server.script("/short", drip(6));
    const auto started = std::chrono::steady_clock::now();
    const auto dripped = platform::dataWithContentsOfURL(urlOf(server.baseUrl() + "/drip"), 1.0);
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_FALSE(dripped.has_value());
    // Not earlier than the deadline, and nowhere near the minute the drip would take.
    EXPECT_GE(took, 950ms);
    EXPECT_LT(took, 30s);
    // A drip that ends within the deadline is an answer like any other.
    EXPECT_EQ(platform::dataWithContentsOfURL(urlOf(server.baseUrl() + "/short"), 5.0),
              std::optional<std::string>("......"));
}

TEST(DownloadDeadline, AsynchronousConnectionsOnlyTimeOutWhenIdle) {
    ScriptedServer server;
    server.script("/drip", drip(30));  // 1.5 s in all, never more than 50 ms idle
    Recorder r;
    auto connection =
        URLConnection::connectionWithRequest(requestFor(server.baseUrl() + "/drip", 0.5), &r);
    ASSERT_TRUE(pumpUntilOver(r));
    EXPECT_EQ(r.events.back(), "finish");
    EXPECT_EQ(r.body->bytes(), std::string(30, '.'));
}

// Run in a process of its own by the test below: starts a connection to the address it is
// given, waits until the answer has begun, and ends the process with the transfer running.
constexpr const char* kChildAddress = "TOVO_TRANSFER_AT_EXIT_ADDRESS";

struct ChildRun {
    int status = -1;
    std::string output;
};

// This test binary again, running only `filter`, with `address` for the child's connection.
ChildRun runChild(const std::string& filter, const std::string& address) {
    std::array<int, 2> pipe{};
    if (::pipe(pipe.data()) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    env.push_back(std::string(kChildAddress) + "=" + address);
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe";
    std::string filterArg = "--gtest_filter=" + filter;
    std::array<char*, 3> argv{self.data(), filterArg.data(), nullptr};
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    ChildRun run;
    if (spawned == 0) {
        std::array<char, 4096> buffer{};
        ssize_t n = 0;
        while ((n = ::read(pipe[0], buffer.data(), buffer.size())) > 0)
            run.output.append(buffer.data(), static_cast<std::size_t>(n));
        int status = 0;
        if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            run.status = WEXITSTATUS(status);
    }
    ::close(pipe[0]);
    return run;
}

TEST(TransferAtExit, TheApplicationEndsCleanlyWithATransferRunning) {
    if (const char* address = std::getenv(kChildAddress)) {
        static Recorder r;  // outlives the test: the transfer must still run as the process ends
        URLConnection::connectionWithRequest(requestFor(address), &r);
        ASSERT_TRUE(platform::RunLoop::main().runUntil([] { return r.response.has_value(); }, 20));
        ASSERT_FALSE(r.over());
        return;
    }
    ScriptedServer server;
    server.setFallback(drip(1200));
    const std::string filter =
        std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) + "." +
        ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Ending in the middle of the manager's work went wrong only now and then.
    for (int run = 0; run < 8; ++run) {
        SCOPED_TRACE(run);
        const ChildRun child = runChild(filter, server.baseUrl() + "/drip");
        EXPECT_EQ(child.status, 0) << child.output;
        EXPECT_NE(child.output.find("[  PASSED  ] 1 test"), std::string::npos) << child.output;
        EXPECT_EQ(child.output.find("Sanitizer"), std::string::npos) << child.output;
    }
}

}  // namespace
}  // namespace tovo::test
