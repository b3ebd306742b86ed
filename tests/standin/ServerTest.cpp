// The stand-in over a real socket: home page, not-found answers, forecasts, the log, and
// clients that are slow, silent or greedy.
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <vector>

#include "ParsedForecast.h"
#include "standin/Server.h"
#include "support/scripted/RawHttp.h"
#include "support/scripted/Socket.h"

namespace standin {
namespace {

using tovo::test::parseForecast;

// The symbols come from the file that TOVO_TEST_SYMBOLS names, while the places path is one that
// should not exist, so the tests do not lean on a list of known places. The log pointer is handed
// on as given: a stream passed in here has to outlive the server that writes to it.
ServerConfig config(std::ostream* log = nullptr) {
    ServerConfig config{SymbolTable::load(TOVO_TEST_SYMBOLS),
                        PlaceDirectory::load("/nonexistent/places")};
    config.log = log;
    return config;
}

httplib::Client clientFor(int port) {
    httplib::Client client("http://127.0.0.1:" + std::to_string(port));
    // Paths in these tests are already percent-escaped, some of them in ISO-8859-1 on purpose. If
    // the client encoded them again, "%F8" might no longer reach the server as those three
    // characters.
    client.set_url_encode(false);
    return client;
}

TEST(StandInServerLife, BindsAFreePortAndStops) {
    Server server(config());
    // Port 0 asks the system for any free port, so tests can run side by side; start returns the
    // port it was given.
    const int port = server.start(0);
    EXPECT_GT(port, 0);
    EXPECT_EQ(server.port(), port);
    EXPECT_EQ(server.baseUrl(), "http://127.0.0.1:" + std::to_string(port) + "/");
    // A server that is already running refuses a second start by throwing, even when the port
    // asked for is free.
    EXPECT_THROW(server.start(0), std::runtime_error);

    // A second server cannot have a port that is taken.
    Server second(config());
    EXPECT_THROW(second.start(port), std::runtime_error);

    server.stop();
    // With nobody listening there is no response at all, and a result without a response converts
    // to false.
    EXPECT_FALSE(clientFor(port).Get("/"));
    // Stopping a stopped server has to be harmless, because a test may stop the server itself and
    // leave the destructor to run afterwards.
    server.stop();
}

TEST(StandInServerPages, PagesSayWhatTheyStandFor) {
    struct Case {
        const char* path;
        std::vector<const char*> says;
    };
    const Case cases[] = {
        {"/", {"made up", "stand-in for a forecast service"}},
        {"/maker", {"stands in for the web site of tovo's maker"}},
    };
    Server server(config());
    auto client = clientFor(server.start(0));
    for (const Case& c : cases) {
        const auto result = client.Get(c.path);
        // A result must not be dereferenced when it holds no response, so this is an ASSERT that
        // leaves the test and not an EXPECT that goes on.
        ASSERT_TRUE(result) << c.path;
        EXPECT_EQ(result->status, 200) << c.path;
        EXPECT_TRUE(result->get_header_value("Content-Type").starts_with("text/html")) << c.path;
        for (const char* phrase : c.says)
            EXPECT_NE(result->body.find(phrase), std::string::npos) << c.path << ": " << phrase;
    }
    // "/maker" matches exactly: a trailing slash, a longer word and a path below it all miss.
    for (const char* path : {"/maker/", "/makers", "/maker/x"}) {
        const auto other = client.Get(path);
        ASSERT_TRUE(other) << path;
        EXPECT_EQ(other->status, 404) << path;
    }
}

TEST(StandInServerPages, UnknownPathsAreNotFound) {
    Server server(config());
    auto client = clientFor(server.start(0));
    // Forecast paths that work elsewhere in these tests have three or four names between "/place/"
    // and "forecast.xml". Here there are one name, five names, an empty name between two slashes
    // and a different last part; "/%0A" is a path made of an escaped line feed.
    for (const char* path :
         {"/nope", "/index.html", "/place/Norway/forecast.xml", "/place/A/B/C/D/E/forecast.xml",
          "/place/A/B/C/other.xml", "/place/A//C/forecast.xml", "/%0A", "/place"}) {
        const auto result = client.Get(path);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 404) << path;
        EXPECT_TRUE(result->get_header_value("Content-Type").starts_with("text/plain")) << path;
        EXPECT_FALSE(result->body.empty()) << path;
    }
    // The same path answers a GET with 200, so the method counts as well as the path; another
    // method gets the not-found answer.
    const auto posted = client.Post("/", "x", "text/plain");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 404);
}

struct ForecastCase {
    // Sent as it stands, escapes and query included.
    const char* path;
    // The last name in the path after decoding: UTF-8, with blanks where the path has underscores.
    const char* name;
    const char* country;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type it prints. Without it, a failure would show the bytes of the struct.
void PrintTo(const ForecastCase& c, std::ostream* out) {
    *out << c.path;
}

class ForecastPaths : public ::testing::TestWithParam<ForecastCase> {};

TEST_P(ForecastPaths, AnswerAWellFormedDocumentForTheDecodedPlace) {
    Server server(config());
    auto client = clientFor(server.start(0));
    const auto result = client.Get(GetParam().path);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/xml; charset=utf-8");

    const auto parsed = parseForecast(result->body);
    // Later checks read values out of the parsed document, which mean nothing if parsing failed,
    // so the test stops here and shows the parser's error.
    ASSERT_TRUE(parsed.wellFormed) << parsed.error;
    EXPECT_EQ(parsed.text("weatherdata/location/name"), GetParam().name);
    EXPECT_EQ(parsed.text("weatherdata/location/country"), GetParam().country);
    // The name stands once as element text and once as an attribute value, so both places are
    // checked for correct escaping.
    EXPECT_EQ(parsed.attribute("weatherdata/forecast/text/location", "name"), GetParam().name);
    // The port is known only once the server has started, so the link has to be built from the
    // running server's own address.
    EXPECT_EQ(parsed.attribute("weatherdata/credit/link", "url"), server.baseUrl());
    // No clock is set in this config, so the number of periods may depend on when the test runs.
    // Four counts, 33 to 36, are accepted.
    EXPECT_GE(parsed.periods.size(), 33U);
    EXPECT_LE(parsed.periods.size(), 36U);
}

// The first two cases spell one name in ISO-8859-1 and in UTF-8. The Swedish path mixes both,
// "Sk%C3%A5ne" beside "Malm%F6", so the encoding has to be settled for each name and not once for
// the path. The last case adds a query, which must not disturb the match. Test names may not
// contain slashes or percent signs, so the index serves instead: case0, case1 and so on.
INSTANTIATE_TEST_SUITE_P(
    Places, ForecastPaths,
    ::testing::Values(
        ForecastCase{"/place/Norway/Troms/Troms%F8/Troms%F8/forecast.xml", "Troms\xC3\xB8",
                     "Norway"},
        ForecastCase{"/place/Norway/Troms/Troms%C3%B8/Troms%C3%B8/forecast.xml", "Troms\xC3\xB8",
                     "Norway"},
        ForecastCase{"/place/Norway/M%F8re_og_Romsdal/%C5lesund/%C5lesund/forecast.xml",
                     "\xC3\x85lesund", "Norway"},
        ForecastCase{"/place/Sweden/Sk%C3%A5ne/Malm%F6/forecast.xml", "Malm\xC3\xB6", "Sweden"},
        ForecastCase{"/place/United_Kingdom/England/Stoke_on_Trent/forecast.xml", "Stoke on Trent",
                     "United Kingdom"},
        ForecastCase{"/place/Norway/Nordland/Rana/Mo_i_Rana/forecast.xml?lang=en", "Mo i Rana",
                     "Norway"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(StandInServerForecasts, BothEscapingsOfANameGiveTheSameDocument) {
    ServerConfig fixed = config();
    // With the real clock, two requests a moment apart could get different times in their
    // documents and differ for that reason alone.
    fixed.clock = [] { return std::chrono::system_clock::from_time_t(1797000000); };
    Server server(std::move(fixed));
    auto client = clientFor(server.start(0));
    const auto latin = client.Get("/place/Norway/Troms/Troms%F8/Troms%F8/forecast.xml");
    const auto utf8 = client.Get("/place/Norway/Troms/Troms%C3%B8/Troms%C3%B8/forecast.xml");
    ASSERT_TRUE(latin && utf8);
    EXPECT_EQ(latin->body, utf8->body);
    // Only the last name differs from the first path, which is enough to require another document.
    const auto other = client.Get("/place/Norway/Troms/Troms%F8/Kval%F8ya/forecast.xml");
    ASSERT_TRUE(other);
    EXPECT_NE(other->body, latin->body);
}

TEST(StandInServerForecasts, NamesThatXmlCannotCarryAreNotFound) {
    Server server(config());
    auto client = clientFor(server.start(0));
    struct Case {
        const char* path;
        int status;
    };
    // The refused characters sit in the first, second, third and last name of a path, so a check
    // of the town alone would not pass. "%EF%BF%BE" and "%EF%BF%BF" are U+FFFE and U+FFFF in
    // UTF-8. A lone "%85" is not UTF-8; read as ISO-8859-1 it is U+0085, the same character as
    // "%C2%85".
    for (const Case& c : {Case{"/place/Land/Region/Nul%00Town/forecast.xml", 404},
                          Case{"/place/Land/Region/Bell%07/forecast.xml", 404},
                          Case{"/place/Land/Re%1Fgion/Town/forecast.xml", 404},
                          Case{"/place/Norway/County/Kom%0Bmune/Town/forecast.xml", 404},
                          Case{"/place/La%0Cnd/Region/Town/forecast.xml", 404},
                          Case{"/place/Land/Region/Non%EF%BF%BEcharacter/forecast.xml", 404},
                          Case{"/place/Land/Region/Non%EF%BF%BF/forecast.xml", 404},
                          // Their neighbours make documents.
                          Case{"/place/Land/Region/Del%7F/forecast.xml", 200},
                          Case{"/place/Land/Region/Next%C2%85Line/forecast.xml", 200},
                          Case{"/place/Land/Region/Next%85Line/forecast.xml", 200},
                          Case{"/place/Land/Region/U%EF%BF%BD/forecast.xml", 200}}) {
        const auto result = client.Get(c.path);
        ASSERT_TRUE(result) << c.path;
        EXPECT_EQ(result->status, c.status) << c.path;
        if (c.status == 404) {
            EXPECT_TRUE(result->get_header_value("Content-Type").starts_with("text/plain"))
                << c.path;
        } else {
            // A status of 200 does not show that the name was written in a form a parser accepts,
            // so the document is parsed as well.
            const auto parsed = parseForecast(result->body);
            EXPECT_TRUE(parsed.wellFormed) << c.path << ": " << parsed.error;
        }
    }
}

TEST(StandInServerForecasts, ANameComesBackAsSentWithItsBlanksAndLineBreaks) {
    Server server(config());
    auto client = clientFor(server.start(0));
    const auto result =
        client.Get("/place/Land/Region/Line%0D%0ABreak%09and%0DReturn/forecast.xml");
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200);
    const auto parsed = parseForecast(result->body);
    ASSERT_TRUE(parsed.wellFormed) << parsed.error;
    // An XML parser turns a raw CR LF or CR into a line feed, and raw tabs and line breaks in an
    // attribute into blanks. This text survives in both places only if it is written as character
    // references.
    const std::string sent = "Line\r\nBreak\tand\rReturn";
    EXPECT_EQ(parsed.text("weatherdata/location/name"), sent);
    EXPECT_EQ(parsed.attribute("weatherdata/forecast/text/location", "name"), sent);
}

TEST(StandInServerLog, WritesOneLinePerRequestWithThePathAsReceived) {
    // Declared before the server and so destroyed after it; the server holds a pointer to this
    // stream.
    std::ostringstream log;
    Server server(config(&log));
    auto client = clientFor(server.start(0));
    const auto forecast = client.Get("/place/Norway/Troms/Troms%F8/Troms%F8/forecast.xml");
    const auto missing = client.Get("/nope");
    ASSERT_TRUE(forecast && missing);
    // The line is written after the answer; stopping waits for it.
    server.stop();

    // The path keeps its "%F8" undecoded, and the last number is the size of the body alone,
    // without headers. Comparing the whole text also shows that nothing else was logged.
    EXPECT_EQ(log.str(), "GET /place/Norway/Troms/Troms%F8/Troms%F8/forecast.xml 200 " +
                             std::to_string(forecast->body.size()) + "\nGET /nope 404 " +
                             std::to_string(missing->body.size()) + "\n");
}

using std::chrono::milliseconds;
using std::chrono::steady_clock;
using tovo::test::FileDescriptor;

// A client that sent the start of a request, or nothing, and then waits.
FileDescriptor stalledClient(int port, std::string_view start) {
    FileDescriptor socket = tovo::test::connectToLoopback(port);
    // An ASSERT returns without a value, which a function with a result cannot do, so a failed
    // send is only recorded here.
    EXPECT_TRUE(tovo::test::sendAll(socket.get(), start));
    return socket;
}

// Everything the server sends until it closes the connection; a client-side limit keeps a
// server that never closes from hanging the test.
std::string readUntilClosed(const FileDescriptor& socket) {
    // Ten seconds and no microseconds. The limit holds for a single receive call, not for the
    // whole read.
    const timeval limit{10, 0};
    ::setsockopt(socket.get(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    return tovo::test::receiveUntilClosed(socket.get());
}

// The client's own end of the connection is the peer that the server sees, so this predicts the
// address in the server's log. The system picks the port when connecting, so it has to be asked
// for afterwards.
std::string localAddress(const FileDescriptor& socket) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&address), &length);
    // The port is stored in network byte order; printed without ntohs it would be a different
    // number on little-endian machines.
    return "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

TEST(StandInServerClients, StalledAndSilentClientsDoNotHoldUpARequest) {
    Server server(config());
    const int port = server.start(0);
    // Holds the 80 connections open until the test ends, so they are all still waiting while the
    // real request is made.
    std::vector<FileDescriptor> stalled;
    stalled.reserve(80);
    // Even clients stop inside the request line and odd ones inside a header name, so the server
    // is left waiting at two different stages of reading.
    for (int i = 0; i < 40; ++i) {
        stalled.push_back(
            stalledClient(port, i % 2 == 0 ? "GET /place/No" : "GET / HTTP/1.1\r\nHo"));
    }
    for (int i = 0; i < 40; ++i) stalled.push_back(stalledClient(port, ""));

    const auto start = steady_clock::now();
    const auto result = clientFor(port).Get("/");
    const auto waited = steady_clock::now() - start;
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    // If waiting clients occupied the threads that answer requests, this one would have to sit
    // through their time-outs first.
    EXPECT_LT(waited, std::chrono::seconds(2));
}

TEST(StandInServerClients, AStalledClientIsLetGoAfterTheReadTimeOut) {
    Server server(config());
    const FileDescriptor client = stalledClient(server.start(0), "GET / HTTP/1.1\r\nHost: 1");
    const auto start = steady_clock::now();
    // Reading ends when the server closes the connection, so the time measured covers the wait for
    // the time-out, the answer and the close.
    const auto answer = tovo::test::parseRawResponse(readUntilClosed(client));
    const auto waited = steady_clock::now() - start;
    ASSERT_TRUE(answer.has_value());
    // The request line arrived whole and only the headers are unfinished, so the client gets an
    // answer and not just a closed connection.
    EXPECT_EQ(answer->status, 400);
    EXPECT_EQ(answer->header("Connection"), "close");
    // Far less than the library's own five seconds.
    EXPECT_LT(waited, std::chrono::seconds(3));
}

struct UnreadableCase {
    const char* what;
    std::string sent;
    int status;  // 0: no answer
    // The log line, with PEER for the client's address and BYTES for the answer's body size.
    std::string logLine;
};

void PrintTo(const UnreadableCase& c, std::ostream* out) {
    *out << c.what;
}

class UnreadableRequests : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableRequests, AreLoggedAsTheyCame) {
    std::ostringstream log;
    ServerConfig quick = config(&log);
    // Cases that never finish their request end only by this time-out, so a short one keeps the
    // suite quick.
    quick.limits.readTimeout = milliseconds(200);
    Server server(std::move(quick));
    const FileDescriptor client = stalledClient(server.start(0), GetParam().sent);
    const std::string peer = localAddress(client);
    const std::string received = readUntilClosed(client);
    server.stop();

    std::string expected = GetParam().logLine;
    // Only lines about connections that ended before a request carry PEER; lines about refused
    // requests do not.
    if (const auto at = expected.find("PEER"); at != std::string::npos)
        expected.replace(at, 4, peer);
    // Without an answer not a single byte may arrive, and the log line then has no BYTES to fill
    // in.
    if (GetParam().status == 0) {
        EXPECT_EQ(received, "");
    } else {
        const auto answer = tovo::test::parseRawResponse(received);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->status, GetParam().status);
        // The size is taken from the body received, so the wording of the error page can change
        // without touching the cases.
        const auto at = expected.find("BYTES");
        ASSERT_NE(at, std::string::npos);
        expected.replace(at, 5, std::to_string(answer->body.size()));
    }
    EXPECT_EQ(log.str(), expected + "\n");
}

// The explicit length 13 lets the string hold a NUL and ends it after the first CR LF. In the log,
// control characters and quotation marks become escapes while the blanks of a request line stay.
// The long line has 5 + 9000 + 9 = 9014 bytes without its line break; the log shows the first 200,
// which are "GET /" and 195 letters.
INSTANTIATE_TEST_SUITE_P(
    Clients, UnreadableRequests,
    ::testing::Values(
        UnreadableCase{"nothing sent", "", 0, "connection from PEER ended before a request"},
        UnreadableCase{"request line cut short", "GET /place/No", 0,
                       "connection from PEER ended before a whole request: \"GET /place/No\""},
        UnreadableCase{"headers cut short", "GET /x%F8 HTTP/1.1\r\nHost: 1", 400,
                       "refused request line \"GET /x%F8 HTTP/1.1\" 400 BYTES"},
        UnreadableCase{"no request line", std::string("\x01\"quoted\" \0\r\n\r\n", 13), 400,
                       "refused request line \"%01%22quoted%22 %00\" 400 BYTES"},
        UnreadableCase{"request line too long",
                       "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n", 414,
                       "refused request line \"GET /" + std::string(195, 'a') +
                           "...\" (9014 bytes) 414 BYTES"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(StandInServerClients, AHugeRequestBodyIsNotReadWhole) {
    // 64 KiB is 65536 bytes, or 10000 in hexadecimal, which is the chunk size announced in the
    // chunked case below. Change one and the other has to follow.
    const std::string chunk(std::size_t{64} * 1024, 'x');
    struct Case {
        const char* head;
        std::string unit;  // sent again and again after the head
        const char* logged;
    };
    // The announced length of 268435456 bytes is 256 MiB, four times what the loop will send, so
    // the server can never have received a whole body. The chunked case never sends a final chunk,
    // so it has no end either.
    for (const Case& c :
         {Case{"POST / HTTP/1.1\r\nContent-Length: 268435456\r\n\r\n", chunk, "POST / 413 "},
          Case{"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n",
               "10000\r\n" + chunk + "\r\n", "refused request line \"POST / HTTP/1.1\" 400 "},
          // The library answers a GET without reading its body; the body must not be taken
          // for further requests.
          Case{"GET / HTTP/1.1\r\nContent-Length: 268435456\r\n\r\n", chunk, "GET / 200 "}}) {
        std::ostringstream log;
        Server server(config(&log));
        const FileDescriptor client = stalledClient(server.start(0), c.head);
        // Limits each send call, so a server that neither reads nor closes cannot block the test
        // for good.
        const timeval limit{10, 0};
        ::setsockopt(client.get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        // The server ends the connection long before this much has gone.
        constexpr std::size_t kMost = 64U << 20U;
        // Counts only units that went out whole. A failed send ends the loop below the limit,
        // while a server that kept reading would let the count reach it.
        std::size_t sent = 0;
        while (sent < kMost && tovo::test::sendAll(client.get(), c.unit)) sent += c.unit.size();
        EXPECT_LT(sent, kMost) << c.head;
        server.stop();
        const std::string lines = log.str();
        // Only the start is compared, because the size of the answer follows it.
        EXPECT_TRUE(lines.starts_with(c.logged)) << lines;
        // Body bytes mistaken for further requests would each add a line of their own.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
    }
}

}  // namespace
}  // namespace standin
