// The options of tovo-standin.
#include <gtest/gtest.h>

#include <stdexcept>

#include "standin/CommandLine.h"

namespace standin {
namespace {

// The three paths differ from the /tmp paths that the tests pass as options, so a value kept from
// here can be told from one an option set. The port is left to the initialiser of Options, which
// the first test expects to be 8642.
Options defaults() {
    Options options;
    options.symbols = "/res/symbols.tsv";
    options.places = "/res/places";
    options.gazetteer = "/src/gazetteer.tsv";
    return options;
}

TEST(CommandLine, KeepsDefaultsAndReadsBothOptionForms) {
    const Options none = parseCommandLine({}, defaults());
    EXPECT_EQ(none.port, 8642);
    EXPECT_EQ(none.symbols, "/res/symbols.tsv");
    EXPECT_EQ(none.places, "/res/places");
    EXPECT_EQ(none.gazetteer, "/src/gazetteer.tsv");

    // Only --symbols uses the "=" form here; the others take their value from the next argument.
    // Port 0 is the lowest number accepted and must not be taken for a missing one.
    const Options given = parseCommandLine(
        {"--port", "0", "--symbols=/tmp/s.tsv", "--places", "/tmp/p", "--gazetteer", "/tmp/g.tsv"},
        defaults());
    EXPECT_EQ(given.port, 0);
    EXPECT_EQ(given.symbols, "/tmp/s.tsv");
    EXPECT_EQ(given.places, "/tmp/p");
    EXPECT_EQ(given.gazetteer, "/tmp/g.tsv");
    EXPECT_FALSE(given.help);
    EXPECT_TRUE(parseCommandLine({"--help"}, defaults()).help);
}

TEST(CommandLine, RejectsWhatItCannotUse) {
    // 65536 is one above the highest TCP port, and "80a" shows that a number must be read to its
    // end. A bare word is refused too, even when it would be a valid port.
    for (const auto& arguments : std::vector<std::vector<std::string>>{{"--port"},
                                                                       {"--port", "65536"},
                                                                       {"--port", "-1"},
                                                                       {"--port", "80a"},
                                                                       {"--colour", "red"},
                                                                       {"--gazetteer"},
                                                                       {"8642"}}) {
        EXPECT_THROW(parseCommandLine(arguments, defaults()), std::invalid_argument)
            << arguments.front();
    }
}

}  // namespace
}  // namespace standin
