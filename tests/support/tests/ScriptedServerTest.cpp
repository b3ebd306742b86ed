// The scripted server: every kind of script, the recording of requests as sent, and stop().
#include <httplib.h>

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <array>
#include <future>
#include <string>
#include <system_error>
#include <vector>

#include "support/scripted/RawHttp.h"
#include "support/scripted/ScriptedServer.h"

namespace tovo::test {
namespace {

using namespace std::chrono_literals;

// The smallest request the server accepts from a test: a start line, one header and the blank line
// that ends the head. With no Content-Length the server expects no body.
std::string getRequest(const std::string& target) {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

// Whatever the connection receives until it has been quiet for `quiet`, or until it ends.
std::string receiveUntilQuiet(int fd, std::chrono::milliseconds quiet) {
    std::string received;
    std::array<char, 4096> buffer{};
    // No wake descriptor here, so the wait ends by data, by the end of the connection or by time.
    // The quiet period starts anew after each piece.
    while (waitReadable(fd, -1, quiet) == Readiness::Ready) {
        const ssize_t count = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (count <= 0) break;
        received.append(buffer.data(), static_cast<std::size_t>(count));
    }
    return received;
}

// One scripted answer, which is also what the client must get back. The name labels the test and
// its failure messages.
struct ExactCase {
    const char* name;
    int status;
    std::string contentType;
    std::string body;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const ExactCase& c, std::ostream* out) {
    *out << c.name;
}

class ExactBytes : public ::testing::TestWithParam<ExactCase> {};

// Reads the answer over a bare socket, so no HTTP library can repair or decode anything before the
// comparison.
TEST_P(ExactBytes, AnswersTheScriptedStatusTypeAndBodyByteForByte) {
    const ExactCase& c = GetParam();
    ScriptedServer server;
    server.script("/answer", Script::respond(c.status, c.contentType, c.body));

    const auto response = parseRawResponse(rawExchange(server.port(), getRequest("/answer")));
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->status, c.status);
    // An empty type must leave the header out altogether, not send it with an empty value.
    EXPECT_EQ(response->header("Content-Type"),
              c.contentType.empty() ? std::nullopt : std::optional<std::string>(c.contentType));
    // The empty body must still announce its length, as "0".
    EXPECT_EQ(response->header("Content-Length"), std::to_string(c.body.size()));
    EXPECT_EQ(response->body, c.body);
}

// The last argument names each case after its `name`, which therefore has to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ExactBytes,
    ::testing::Values(ExactCase{"ServerErrorPage", 500, "text/html",
                                "<html><body><h1>500 Internal Server Error</h1></body></html>"},
                      ExactCase{"EmptyOk", 200, "application/xml", ""},
                      // Unclosed element and a stray ISO-8859-1 byte: must arrive unchanged.
                      ExactCase{
                          "MalformedXml", 200, "application/xml; charset=utf-8",
                          std::string("<?xml version=\"1.0\"?><weatherdata><location>Troms\xF8")},
                      ExactCase{"NoContentType", 503, "", "busy"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptedServerRecording, KeepsTheTargetHeadersAndBodyExactlyAsSent) {
    ScriptedServer server;
    // Mixes a Latin-1 escape (%F8), a UTF-8 one (%C3%B8), an escaped slash and a plus sign:
    // decoding or normalising any of them would change the recorded target.
    const std::string target = "/place/Norway/Troms/Troms%F8/Troms%C3%B8/forecast.xml?a=%2F+b";
    // The blanks around "yes" are there to be trimmed, and the lower-case x is looked up in
    // capitals below.
    rawExchange(server.port(), "POST " + target +
                                   " HTTP/1.1\r\nHost: 127.0.0.1\r\nx-Tovo-Test:  yes \r\n"
                                   "Content-Length: 5\r\n\r\nhello");

    const auto recorded = server.waitForRequest(target);
    ASSERT_TRUE(recorded.has_value());
    EXPECT_EQ(recorded->requestLine(), "POST " + target + " HTTP/1.1");
    EXPECT_EQ(recorded->path(), "/place/Norway/Troms/Troms%F8/Troms%C3%B8/forecast.xml");
    EXPECT_EQ(recorded->header("X-TOVO-TEST"), "yes");
    EXPECT_EQ(recorded->header("Accept"), std::nullopt);
    EXPECT_EQ(recorded->body, "hello");
}

TEST(ScriptedServerRecording, RecordsWhatAnHttpClientSendsInOrder) {
    ScriptedServer server;
    httplib::Client client(server.baseUrl());
    // The path is already escaped; the client must send it as written.
    client.set_url_encode(false);
    ASSERT_TRUE(client.Get("/first%20one"));
    ASSERT_TRUE(client.Get("/second", {{"User-Agent", "tovo-test"}}));

    // Requests are recorded before they are answered, so both are there by now and this returns at
    // once.
    ASSERT_TRUE(server.waitForRequests(2));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[0].requestLine(), "GET /first%20one HTTP/1.1");
    EXPECT_EQ(requests[1].target, "/second");
    EXPECT_EQ(requests[1].header("user-agent"), "tovo-test");
}

// Both waits run for their full time, hence the short 10 ms.
TEST(ScriptedServerRecording, WaitingForARequestThatNeverComesGivesUp) {
    ScriptedServer server;
    EXPECT_FALSE(server.waitForRequest("/never", 10ms).has_value());
    EXPECT_FALSE(server.waitForRequests(1, 10ms));
}

// Covers the lookup order of nextScript(): whole target, then path, then fallback.
TEST(ScriptedServerScripts, ExactTargetBeatsPathAndSequencesRepeatTheirLast) {
    ScriptedServer server;
    server.script("/doc", Script::respond(200, "text/plain", "by path"));
    server.script("/doc?v=2", Script::respond(200, "text/plain", "by target"));
    server.scriptSequence("/retry", {Script::respond(500, "text/plain", "first"),
                                     Script::respond(200, "text/plain", "then")});
    httplib::Client client(server.baseUrl());

    EXPECT_EQ(client.Get("/doc?v=2")->body, "by target");
    // "/doc?v=3" has no script of its own, so its path "/doc" decides.
    EXPECT_EQ(client.Get("/doc?v=3")->body, "by path");
    EXPECT_EQ(client.Get("/retry")->status, 500);
    EXPECT_EQ(client.Get("/retry")->body, "then");
    // The third request gets the second script again, since the last of a sequence is not removed.
    EXPECT_EQ(client.Get("/retry")->body, "then");
    EXPECT_EQ(client.Get("/unscripted")->status, 404);

    // Replaces the built-in 404 while the server is running; the next unscripted request already
    // gets it.
    server.setFallback(Script::respond(204, "", ""));
    EXPECT_EQ(client.Get("/unscripted")->status, 204);
}

TEST(ScriptedServerScripts, SlowAnswerArrivesInItsChunks) {
    ScriptedServer server;
    const std::vector<std::string> chunks = {"<weatherdata>", "<location/>", "</weatherdata>"};
    server.script("/slow", Script::slow(200, "application/xml", chunks, 100ms));
    httplib::Client client(server.baseUrl());

    std::string body;
    int pieces = 0;
    // The client calls this for each piece of body it reads; returning true lets it go on.
    const auto result = client.Get("/slow", [&](const char* data, std::size_t length) {
        body.append(data, length);
        ++pieces;
        return true;
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(body, "<weatherdata><location/></weatherdata>");
    // Each chunk is written on its own after a pause, so none can arrive together.
    EXPECT_GE(pieces, 3);
}

// Checks a drop twice: the bare socket shows that no byte arrives, the HTTP client that this
// counts as an error and not as an empty answer.
TEST(ScriptedServerScripts, DropClosesWithoutAnAnswerAfterReadingTheRequest) {
    ScriptedServer server;
    server.script("/drop", Script::drop());

    EXPECT_EQ(rawExchange(server.port(), getRequest("/drop")), "");
    httplib::Client client(server.baseUrl());
    const auto result = client.Get("/drop");
    EXPECT_FALSE(result);
    // Waits for at least two requests, one from each client, and proves that the server read them
    // before closing.
    ASSERT_TRUE(server.waitForRequests(2));
    EXPECT_EQ(server.requests().back().target, "/drop");
}

TEST(ScriptedServerScripts, DropInHeadersSendsHalfAHeadThenCloses) {
    ScriptedServer server;
    server.script("/half", Script::dropInHeaders());

    const std::string received = rawExchange(server.port(), getRequest("/half"));
    // The cut falls inside the header after the status line, so that line is whole while the blank
    // line is missing.
    EXPECT_TRUE(received.starts_with("HTTP/1.1 200 OK\r\n"));
    EXPECT_EQ(received.find("\r\n\r\n"), std::string::npos);
    EXPECT_FALSE(httplib::Client(server.baseUrl()).Get("/half"));
}

TEST(ScriptedServerScripts, RawSendsExactlyItsBytesWhateverTheyClaim) {
    ScriptedServer server;
    // Promises 1000 bytes and delivers 10, a body cut short as a client would see it.
    const std::string cut = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n0123456789";
    server.script("/cut", Script::raw(cut));
    EXPECT_EQ(rawExchange(server.port(), getRequest("/cut")), cut);
}

TEST(ScriptedServerScripts, StreamMakesUpItsLengthOrGoesOnUntilTheClientLeaves) {
    ScriptedServer server;
    constexpr std::size_t kLength = 300'000;  // several blocks and a part of one
    server.script("/long", Script::stream(200, "text/plain", kLength));
    // The added length of 10 is deliberately wrong: the stream must run far past it, which shows
    // that the server takes its end from the script and not from the header.
    server.script(
        "/endless",
        Script::stream(200, "image/png", std::nullopt).withHeader("Content-Length", "10"));

    const auto response = parseRawResponse(rawExchange(server.port(), getRequest("/long")));
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->status, 200);
    // With no length announced, the closing of the connection is what ends the body.
    EXPECT_FALSE(response->header("Content-Length"));
    EXPECT_EQ(response->body, std::string(kLength, 'x'));

    // Far more than any block, then the client leaves and the server lets go of it.
    std::string received;
    {
        // Closed at the end of this block, which makes a later send of the server fail and ends
        // the endless stream.
        const FileDescriptor client = connectToLoopback(server.port());
        ASSERT_TRUE(sendAll(client.get(), getRequest("/endless")));
        std::array<char, 65536> buffer{};
        // A little over 61 blocks of 65536 bytes.
        while (received.size() < 4'000'000) {
            const ssize_t count = ::recv(client.get(), buffer.data(), buffer.size(), 0);
            // A stream that ended early would give 0 here; the assertion leaves the test instead
            // of looping for ever.
            ASSERT_GT(count, 0);
            received.append(buffer.data(), static_cast<std::size_t>(count));
        }
    }
    const auto endless = parseRawResponse(received);
    ASSERT_TRUE(endless.has_value());
    EXPECT_EQ(endless->header("Content-Type"), "image/png");
    // Only the header the test added announces a length.
    EXPECT_EQ(endless->header("Content-Length"), "10");
    // Nothing but the filler letter may follow the head, however many blocks were joined.
    EXPECT_EQ(endless->body.find_first_not_of('x'), std::string::npos);
    server.stop();
}

TEST(ScriptedServerScripts, HeldAnswersAndBodiesWaitForTheRelease) {
    ScriptedServer server;
    server.script("/held", Script::held(Script::respond(200, "text/plain", "later")));
    server.script("/body", Script::heldBody(200, "text/plain", "body"));
    // Runs on its own thread because rawExchange() returns only when the server closes, which the
    // hold prevents until release().
    auto held = std::async(std::launch::async, [port = server.port()] {
        return rawExchange(port, getRequest("/held"));
    });
    const FileDescriptor body = connectToLoopback(server.port());
    ASSERT_TRUE(sendAll(body.get(), getRequest("/body")));
    // Both requests must have reached the server first; otherwise the silence checked below could
    // just mean that they were still on their way.
    ASSERT_TRUE(server.waitForRequests(2));

    // Before the release: the held answer sends nothing, the held body only the head.
    EXPECT_EQ(held.wait_for(200ms), std::future_status::timeout);
    // Ends after 200 ms without data, so it returns whatever came before the release.
    const std::string head = receiveUntilQuiet(body.get(), 200ms);
    EXPECT_TRUE(head.starts_with("HTTP/1.1 200 OK\r\n")) << head;
    EXPECT_TRUE(head.ends_with("\r\n\r\n")) << head;
    // The head already announces the 4 bytes of "body" while they are still held.
    EXPECT_NE(head.find("Content-Length: 4\r\n"), std::string::npos) << head;

    server.release();
    // 5000 ms is an upper bound: the server closes after the body, and that ends the wait early.
    EXPECT_EQ(receiveUntilQuiet(body.get(), 5000ms), "body");
    const auto answer = parseRawResponse(held.get());
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->body, "later");
    // Released once, released for good: a held answer asked for later comes at once.
    EXPECT_EQ(parseRawResponse(rawExchange(server.port(), getRequest("/held")))->body, "later");
}

TEST(ScriptedServerScripts, AClosedPortRefusesConnections) {
    // Nothing listens on the port any more, so connect() fails and the helper throws.
    EXPECT_THROW(connectToLoopback(closedLoopbackPort()), std::system_error);
}

// Covers three waits that stop() has to end: the pause of a hanging script, the wait for a
// release, and the read from a client that sends nothing.
TEST(ScriptedServerStop, EndsHangingAnswersAndSilentClients) {
    ScriptedServer server;
    server.script("/hang", Script::hang());
    server.script("/held", Script::held(Script::respond(200, "text/plain", "never")));
    auto held = std::async(std::launch::async, [port = server.port()] {
        return rawExchange(port, getRequest("/held"));
    });
    // Connects and never sends a byte.
    const FileDescriptor silent = connectToLoopback(server.port());

    auto answer = std::async(std::launch::async, [url = server.baseUrl()] {
        httplib::Client client(url);
        // Far longer than the test should take, so a timeout of the client cannot pass for the
        // effect of stop().
        client.set_read_timeout(std::chrono::seconds(50));
        return client.Get("/hang").error();
    });
    // Makes sure that both requests were read before the stop; one still unread would be cut off
    // in readRequest() and would not test its script.
    ASSERT_TRUE(server.waitForRequest("/hang").has_value());
    ASSERT_TRUE(server.waitForRequest("/held").has_value());

    // Returns after the server's threads have been joined, so the checks below see a finished
    // server.
    server.stop();
    // Stopping closed the hanging connection: the client saw the end, not its own timeout.
    EXPECT_NE(answer.get(), httplib::Error::Success);
    // A held answer that was never released is not sent either.
    EXPECT_EQ(held.get(), "");
    // port() still gives the old number, but the listener behind it is closed.
    EXPECT_THROW(connectToLoopback(server.port()), std::system_error);
    // A second call, and the destructor's after it, finds the stopping flag set and returns at
    // once.
    server.stop();
}

}  // namespace
}  // namespace tovo::test
