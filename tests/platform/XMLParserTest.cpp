// The event-driven XML reader: which events a document gives, where errors stop it, and that
// it never reads anything but the bytes it was given.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/BackgroundThread.h"
#include "platform/XMLParser.h"
#include "support/TempFolder.h"
#include "support/scripted/ScriptedServer.h"

using platform::AttributeDict;
using platform::XMLParser;

namespace {

// "+name a=1 b=2" for a start (attributes in name order), "-name" for an end.
class EventLog : public platform::XMLParserDelegate {
  public:
    // Both callbacks append to one list, so the order between starts and ends is kept. An element
    // without attributes gives just "+name".
    void parserDidStartElement(XMLParser& /*p*/, const std::string& name,
                               const AttributeDict& attributes) override {
        std::string e = "+" + name;
        for (const auto& [key, value] : attributes)
            e.append(" ").append(key).append("=").append(value);
        events.push_back(e);
    }
    void parserDidEndElement(XMLParser& /*p*/, const std::string& name) override {
        events.push_back("-" + name);
    }
    std::vector<std::string> events;
};

// A copy of all that a parse left behind, usable after the parser and its delegate are gone, and
// on another thread than the one that parsed.
struct Outcome {
    bool ok;
    std::vector<std::string> events;
    std::optional<std::string> error;
};

// The log dies on return while the parser still has it as its delegate. That is allowed, because a
// destroyed delegate is not called; a later parse needs a new setDelegate to report anything.
Outcome parse(XMLParser& parser) {
    EventLog log;
    parser.setDelegate(&log);
    const bool ok = parser.parse();
    return {ok, log.events, parser.parserError()};
}

// The string is the document itself, not a path or an address.
Outcome parse(const std::string& document) {
    XMLParser parser(document);
    return parse(parser);
}

using Events = std::vector<std::string>;

}  // namespace

TEST(XMLParserTest, ReportsStartsAndEndsInDocumentOrder) {
    // An empty element such as <a/> gives both a start and an end. In the row on references the
    // document has v, c, p but the log c, p, v, since attributes are logged in name order. There
    // &#65; is A in decimal, &#x42; is B in hex, and the entity holding &#248; arrives as the
    // UTF-8 bytes of ø.
    const struct {
        const char* document;
        Events events;
    } cases[] = {
        {"<a/>", {"+a", "-a"}},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<weatherdata><time from=\"a\" to=\"b\">"
         "<symbol number=\"3\"/></time><time from=\"b\" to=\"c\"/></weatherdata>",
         {"+weatherdata", "+time from=a to=b", "+symbol number=3", "-symbol", "-time",
          "+time from=b to=c", "-time", "-weatherdata"}},
        // Character data, comments, processing instructions and the DTD are not events.
        {"<!DOCTYPE r [<!ELEMENT r ANY>]><r>text<!-- note --><?pi data?><![CDATA[<x/>]]></r>",
         {"+r", "-r"}},
        // Names are case-sensitive and kept as written, prefixes included.
        {"<Root xmlns:ns=\"urn:x\"><ns:time ns:from=\"1\"/><root/></Root>",
         {"+Root xmlns:ns=urn:x", "+ns:time ns:from=1", "-ns:time", "+root", "-root", "-Root"}},
        // References in attribute values are resolved, internal entities included.
        {"<!DOCTYPE a [<!ENTITY place \"Troms&#248;\">]>"
         "<a v=\"&lt;&amp;&gt;&quot;&apos;\" c=\"&#65;&#x42;\" p=\"&place;\"/>",
         {"+a c=AB p=Troms\xC3\xB8 v=<&>\"'", "-a"}},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><by name=\"K\xC3\xB8"
         "benhavn\"/>",
         {"+by name=K\xC3\xB8"
          "benhavn",
          "-by"}},
    };
    for (const auto& c : cases) {
        const Outcome o = parse(c.document);
        EXPECT_TRUE(o.ok) << c.document << ": " << o.error.value_or("");
        EXPECT_FALSE(o.error.has_value()) << c.document;
        EXPECT_EQ(o.events, c.events) << c.document;
    }
}

TEST(XMLParserTest, StopsAtTheFirstWellFormednessError) {
    // Events sent before the error stand; nothing is taken back. In "<a><b></a><c/>" the wrong end
    // tag stops the parse after "+b", with no "-b" made up for it. An element whose own tag is
    // faulty is not reported at all, so a repeated attribute on b leaves just "+a". An empty
    // document is an error too.
    const struct {
        const char* document;
        Events before;
    } cases[] = {
        {"", {}},
        {"<weatherdata><time from=\"a\"><symbol/>",
         {"+weatherdata", "+time from=a", "+symbol", "-symbol"}},
        {"<a><b></a><c/>", {"+a", "+b"}},
        {"<a><b/></a><after/>", {"+a", "+b", "-b", "-a"}},
        {"<a>&undeclared;<b/></a>", {"+a"}},
        {"<a><b v=\"&undeclared;\"/></a>", {"+a"}},
        {"<a><b v=\"1\" v=\"2\"/></a>", {"+a"}},
        {"<a><b v=1/></a>", {"+a"}},
    };
    for (const auto& c : cases) {
        const Outcome o = parse(c.document);
        EXPECT_FALSE(o.ok) << c.document;
        EXPECT_EQ(o.events, c.before) << c.document;
        // An assertion rather than an expectation, because the next line dereferences the error.
        ASSERT_TRUE(o.error.has_value()) << c.document;
        EXPECT_FALSE(o.error->empty());
    }
}

TEST(XMLParserTest, AnUndeclaredEntityIsAnErrorEvenWithAnExternalSubset) {
    // XML lets a parser that has not read the external subset skip an undeclared entity, since
    // that subset might declare it. Here it must stop the parse all the same, so no event for b
    // follows.
    const Outcome o = parse("<!DOCTYPE a SYSTEM \"http://127.0.0.1:1/a.dtd\"><a>&nbsp;<b/></a>");
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.events, (Events{"+a"}));
}

TEST(XMLParserTest, NeverReadsExternalEntities) {
    namespace fs = std::filesystem;
    const tovo::test::TempFolder dir;
    const fs::path secret = dir.write("secret.xml", "<leaked/>");
    // Two targets catch two kinds of access: text read from the file would show up as an event,
    // while the pipe reveals a mere opening, because that blocks.
    const fs::path pipe = dir.path() / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    // In content a declared external entity is skipped; its markup would show as "+leaked".
    for (const fs::path& target : {secret, pipe}) {
        const std::string document =
            "<!DOCTYPE a [<!ENTITY e SYSTEM \"file://" + target.string() + "\">]><a>&e;<b/></a>";
        // Opening the pipe for reading would block until a writer comes.
        auto outcome = std::async(std::launch::async, [document] { return parse(document); });
        if (outcome.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Opening the pipe for writing lets the stuck reader go on. Without it the test would
            // hang on leaving, since the destructor of a future from std::async waits for its
            // task. O_NONBLOCK keeps this open from blocking in turn when nobody reads.
            const int unblock = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
            ::close(unblock);
            FAIL() << "the parser opened " << target;
        }
        const Outcome o = outcome.get();
        // Skipping the entity is no error: the parse goes on with b as if the reference were not
        // there.
        EXPECT_TRUE(o.ok) << o.error.value_or("");
        EXPECT_EQ(o.events, (Events{"+a", "+b", "-b", "-a"}));
    }
    // In an attribute value an external entity is a well-formedness error, never its text.
    const Outcome o = parse("<!DOCTYPE a [<!ENTITY e SYSTEM \"file://" + secret.string() +
                            "\">]><r><a v=\"&e;\"/></r>");
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.events, (Events{"+r"}));
}

TEST(XMLParserTest, ADelegateDestroyedBeforeParseIsNotCalled) {
    XMLParser parser("<a><b/></a>");
    // The optional inside a heap block allows one delegate to be destroyed and another built at
    // the same address, which a parser comparing or keeping plain pointers could not tell apart.
    auto storage = std::make_unique<std::optional<EventLog>>(std::in_place);
    std::optional<EventLog>& slot = *storage;
    parser.setDelegate(&*slot);
    // A new delegate in the old one's storage would receive calls meant for the old one.
    slot.reset();
    slot.emplace();
    // Losing its delegate does not make the parse fail; the document is read and the events go
    // nowhere.
    EXPECT_TRUE(parser.parse());
    EXPECT_TRUE(slot->events.empty());

    // Null is a valid delegate, and the same parser can parse its document again.
    parser.setDelegate(nullptr);
    EXPECT_TRUE(parser.parse());
}

TEST(XMLParserTest, AttributeValueIsAbsentWhenMissing) {
    // An attribute that is present but empty differs from a missing one, and names are compared
    // with case, so "From" does not find "from".
    const AttributeDict attrs{{"from", "2024-01-01T00:00:00Z"}, {"empty", ""}};
    EXPECT_EQ(platform::attributeValue(attrs, "from"),
              std::optional<std::string>("2024-01-01T00:00:00Z"));
    EXPECT_EQ(platform::attributeValue(attrs, "empty"), std::optional<std::string>(""));
    EXPECT_FALSE(platform::attributeValue(attrs, "to").has_value());
    EXPECT_FALSE(platform::attributeValue(attrs, "From").has_value());
}

TEST(XMLParserTest, ReadsADocumentFromAWebAddress) {
    tovo::test::ScriptedServer server;
    // The fallback answers whatever path is asked for, so no script for /forecast.xml is needed.
    server.setFallback(tovo::test::Script::respond(
        200, "application/xml", "<weatherdata><location name=\"Oslo\"/></weatherdata>"));
    const auto parser = XMLParser::withContentsOfURL(server.baseUrl() + "/forecast.xml");
    ASSERT_NE(parser, nullptr);
    const Outcome o = parse(*parser);
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(o.events,
              (Events{"+weatherdata", "+location name=Oslo", "-location", "-weatherdata"}));

    // The address is well formed, so a parser is made although nothing listens on the port. The
    // failure appears when parsing: false, no events and an error text.
    const auto unreachable = XMLParser::withContentsOfURL(
        "http://127.0.0.1:" + std::to_string(tovo::test::closedLoopbackPort()) + "/x.xml");
    ASSERT_NE(unreachable, nullptr);
    const Outcome failed = parse(*unreachable);
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.events.empty());
    EXPECT_TRUE(failed.error.has_value());

    // Null is kept for text that is no full web address, a path without a host included.
    EXPECT_EQ(XMLParser::withContentsOfURL("not an address"), nullptr);
    EXPECT_EQ(XMLParser::withContentsOfURL("/relative.xml"), nullptr);
}

TEST(XMLParserTest, AWebAddressIsDownloadedAndReadOnTheThreadThatParses) {
    tovo::test::ScriptedServer server;
    // The response is held back until release() is called, which gives the test a moment when the
    // request has arrived but the document has not.
    server.script("/doc.xml", tovo::test::Script::held(tovo::test::Script::respond(
                                  200, "application/xml", "<a><b/></a>")));
    const auto parser = XMLParser::withContentsOfURL(server.baseUrl() + "/doc.xml");
    ASSERT_NE(parser, nullptr);
    // Notes the thread of each start event before passing it on to the ordinary log.
    struct ThreadLog : EventLog {
        void parserDidStartElement(XMLParser& p, const std::string& name,
                                   const AttributeDict& attributes) override {
            threads.push_back(std::this_thread::get_id());
            EventLog::parserDidStartElement(p, name, attributes);
        }
        std::vector<std::thread::id> threads;
    } log;
    std::thread::id parsedOn;
    // Atomic because this thread reads it while the worker is still running. The other results are
    // read only after the block below has ended.
    std::atomic<bool> parsed{false};
    bool ok = false;
    {
        // The worker writes to variables declared outside the block, so they outlive it. Leaving
        // the block waits for the worker to finish, and the checks after it depend on that.
        platform::BackgroundThread worker([&] {
            parsedOn = std::this_thread::get_id();
            parser->setDelegate(&log);
            ok = parser->parse();
            parsed = true;
        });
        // The request comes from the parse call on the worker; waiting for it ensures that the
        // parse has really begun before the pause.
        ASSERT_TRUE(server.waitForRequest("/doc.xml").has_value());
        // Held by the server: the parse waits for the whole document before any event.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(parsed);
        // Must come before the end of the block: that end waits for the worker, which in turn
        // waits for this response.
        server.release();
    }
    EXPECT_TRUE(parsed);
    EXPECT_TRUE(ok);
    EXPECT_EQ(log.events, (Events{"+a", "+b", "-b", "-a"}));
    // One entry for each of the two starts, a and b; ends are not noted. The loop then shows that
    // both came on the thread that called parse.
    ASSERT_EQ(log.threads.size(), 2u);
    for (const auto& id : log.threads) EXPECT_EQ(id, parsedOn);
    EXPECT_NE(parsedOn, std::this_thread::get_id());
}
