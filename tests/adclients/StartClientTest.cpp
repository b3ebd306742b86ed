// The start-only client: one request carrying the application's identifier, whose answer
// is not waited for.
#include <gtest/gtest.h>

#include <string>

#include "adclients/StartClient.h"
#include "platform/Application.h"
#include "platform/RunLoop.h"
#include "platform/URLConnection.h"
#include "support/scripted/ScriptedServer.h"
#include "support/scripted/Socket.h"

using platform::RunLoop;
using tovo::test::Script;
using tovo::test::ScriptedServer;

namespace {

// The tests watch the client from two sides: the scripted server shows which request went out, and
// the number of connections in flight shows when the client has let go of it. That number is
// shared by the whole process, so it is compared with its value before the start, not with zero.
// The server address is a setting of the shared application and has to be set before start is
// called.
platform::Application& app() {
    return platform::Application::sharedApplication();
}

TEST(StartClient, SendsOneRequestWithTheIdentifierAndLetsTheAnswerGo) {
    ScriptedServer server;
    // An answer that would take a minute to read: nothing of it is wanted.
    server.script("/ads/start",
                  Script::slow(200, "text/plain", std::vector<std::string>(600, "ok\n"),
                               std::chrono::milliseconds(100)));
    app().setSetting(adclients::kStartServerSetting, server.baseUrl() + "/ads/start");
    const std::size_t before = platform::URLConnection::inFlight();

    adclients::StartClient::start("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");
    EXPECT_EQ(platform::URLConnection::inFlight(), before + 1);
    // Reading the answer to its end would take 600 × 0.1 = 60 seconds, so a count that falls back
    // within 20 shows that the connection was given up early.
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] { return platform::URLConnection::inFlight() == before; }, 20.0));

    const auto sent = server.requests();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].target, "/ads/start?app=0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");
}

TEST(StartClient, AnIdentifierCannotAddToTheQuery) {
    ScriptedServer server;
    server.script("/ads/start", Script::respond(200, "text/plain", "ok\n"));
    // The address already has a query, so the identifier must be joined with & rather than a
    // second question mark.
    app().setSetting(adclients::kStartServerSetting, server.baseUrl() + "/ads/start?v=1");
    adclients::StartClient::start("id&admin=1");
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !server.requests().empty(); }, 20.0));
    // The & and = of the identifier arrive as %26 and %3D, so "id&admin=1" stays one value of app.
    EXPECT_EQ(server.requests().at(0).target, "/ads/start?v=1&app=id%26admin%3D1");
}

TEST(StartClient, ANetworkThatIsDownOrUnsetChangesNothing) {
    const std::size_t before = platform::URLConnection::inFlight();
    const std::string down =
        "http://127.0.0.1:" + std::to_string(tovo::test::closedLoopbackPort()) + "/ads/start";
    for (const std::string& address : {down, std::string()}) {
        app().setSetting(adclients::kStartServerSetting, address);
        adclients::StartClient::start("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");
        // Holds at once if no connection was opened, and otherwise as soon as the refused one is
        // gone.
        EXPECT_TRUE(RunLoop::main().runUntil(
            [&] { return platform::URLConnection::inFlight() == before; }, 20.0))
            << address;
    }
}

}  // namespace
