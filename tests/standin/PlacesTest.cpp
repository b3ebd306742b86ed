// Forecast paths naming places, the place lists, and the made-up positions.
#include <gtest/gtest.h>

#include <filesystem>

#include "standin/PlaceDirectory.h"
#include "standin/PlaceRequest.h"

namespace standin {
namespace {

// The path mixes escapes, %F8 in the third name and %C3%B8 in the fourth, so each name has to be
// decoded by itself; both are the same letter, and "_" becomes a blank. The country comes first
// and the place last, whether there are four names or, as abroad, three.
TEST(PlacePaths, ReadThreeAndFourNamesAndDecodeThem) {
    const auto norway =
        parsePlacePath("/place/Norway/Troms/Troms%F8/Troms%C3%B8_by/forecast.xml", "forecast.xml");
    ASSERT_TRUE(norway.has_value());
    EXPECT_TRUE(norway->inNorway());
    EXPECT_EQ(norway->countryName(), "Norway");
    EXPECT_EQ(norway->regionName(), "Troms");
    EXPECT_EQ(norway->placeName(), "Troms\xC3\xB8 by");

    const auto abroad =
        parsePlacePath("/place/United_Kingdom/England/London/forecast.xml", "forecast.xml");
    ASSERT_TRUE(abroad.has_value());
    EXPECT_FALSE(abroad->inNorway());
    EXPECT_EQ(abroad->countryName(), "United Kingdom");
    EXPECT_EQ(abroad->placeName(), "London");

    // The same place however it was escaped.
    EXPECT_EQ(parsePlacePath("/place/A/B/Troms%F8/forecast.xml", "forecast.xml")->key(),
              parsePlacePath("/place/A/B/Troms%C3%B8/forecast.xml", "forecast.xml")->key());
}

// One fault apiece: two names, five names, another file, an empty name, a trailing slash, another
// first part, a longer file name, and no names at all. The file name must match to the very end of
// the path.
TEST(PlacePaths, RejectOtherShapes) {
    for (const char* path :
         {"/place/A/B/forecast.xml", "/place/A/B/C/D/E/forecast.xml", "/place/A/B/C/other.xml",
          "/place/A//C/forecast.xml", "/place/A/B/C/forecast.xml/", "/places/A/B/C/forecast.xml",
          "/place/A/B/C/D/forecast.xml.bak", "/"}) {
        EXPECT_FALSE(parsePlacePath(path, "forecast.xml").has_value()) << path;
    }
}

// A Norwegian list's forecast address under the site a build writes into it.
std::string norwegianAddress(const std::string& country, const std::string& path) {
    return "http://127.0.0.1:8642/place/" + country + "/" + path + "/forecast.xml";
}

PlaceRequest place(std::vector<std::string> names) {
    PlaceRequest request;
    request.names = std::move(names);
    return request;
}

TEST(PlaceLists, FindRecordsWhoseLineBreaksBelongToTheFirstField) {
    // Two records of 14 fields; the second's first field starts with the line break.
    std::string norwegian;
    // Every field, the last one too, ends with a TAB, and nothing else closes a record. The break
    // in "\n2" is therefore part of a field, and records have to be found by counting TABs, not
    // lines.
    const auto record = [&](const std::string& first, const std::string& path,
                            const std::string& latitude, const std::string& longitude) {
        const std::vector<std::string> fields = {first,
                                                 "name",
                                                 "c",
                                                 "d",
                                                 "e",
                                                 "f",
                                                 "g",
                                                 "h",
                                                 latitude,
                                                 longitude,
                                                 "k",
                                                 norwegianAddress("Noreg", path),
                                                 norwegianAddress("Norge", path),
                                                 norwegianAddress("Norway", path)};
        for (const std::string& field : fields) norwegian += field + '\t';
    };
    record("1", "Vestland/Bergen/Bergen", "60.39", "5.32");
    record("\n2", "Troms/Troms/Troms\xF8", "69,65", "18,96");  // ISO-8859-1 name, decimal commas

    std::string world;
    // Seventeen fields: the name in the 4th, latitude and longitude in the 12th and 13th, an
    // address in each of the last three. The host differs from the other list's, which a lookup by
    // names never sees.
    for (int i = 1; i <= 17; ++i) {
        world += (i == 4    ? std::string("Lima")
                  : i == 12 ? "-12.05"
                  : i == 13 ? "-77.04"
                  : i >= 15 ? "http://site/place/Peru/Lima/Lima/forecast.xml"
                            : "x");
        world += '\t';
    }

    PlaceDirectory directory;
    directory.addList(norwegian, kNorwegianLayout);
    directory.addList(world, kWorldLayout);
    // A record counts once although it carries three addresses.
    EXPECT_EQ(directory.size(), 3U);

    const auto bergen = directory.find(place({"Norway", "Vestland", "Bergen", "Bergen"}));
    ASSERT_TRUE(bergen.has_value());
    EXPECT_DOUBLE_EQ(bergen->latitude, 60.39);
    EXPECT_DOUBLE_EQ(bergen->longitude, 5.32);
    // Asked for in UTF-8 and found in a list written in ISO-8859-1, so both must be brought to one
    // encoding before they are compared.
    const auto tromso = directory.find(place({"Norway", "Troms", "Troms", "Troms\xC3\xB8"}));
    ASSERT_TRUE(tromso.has_value());
    EXPECT_DOUBLE_EQ(tromso->latitude, 69.65);
    const auto lima = directory.find(place({"Peru", "Lima", "Lima"}));
    ASSERT_TRUE(lima.has_value());
    EXPECT_DOUBLE_EQ(lima->latitude, -12.05);
    // A name is known only under the addresses that carry it.
    EXPECT_FALSE(directory.find(place({"Norway", "X", "Y", "Lima"})).has_value());
    EXPECT_FALSE(directory.find(place({"Norway", "X", "Y", "Oslo"})).has_value());
}

// Two Norwegian records, Bergen then Oslo, with what ends the text given by the case.
std::string twoNorwegianRecords(const std::string& end) {
    const auto addresses = [](const std::string& path) {
        return norwegianAddress("Noreg", path) + "\t" + norwegianAddress("Norge", path) + "\t" +
               norwegianAddress("Norway", path);
    };
    // Bergen closes with its own TAB and Oslo with none, so the case's end decides how the last
    // field of the text is closed. Each record has 11 fields and then its three addresses.
    const std::string bergen = "1\tBergen\tc\td\te\tf\tg\th\t60.39\t5.32\tk\t" +
                               addresses("Vestland/Bergen/Bergen") + "\t";
    const std::string oslo =
        "\n2\tOslo\tc\td\te\tf\tg\th\t59.91\t10.75\tk\t" + addresses("Oslo/Oslo/Oslo");
    return bergen + oslo + end;
}

TEST(PlaceLists, ListTheirPlacesInOrderAsTheEnglishAddressNamesThem) {
    // Bergen and Oslo, then a record without a position (still a place tovo can ask for)
    // and one whose addresses name no place.
    const std::string norwegian = twoNorwegianRecords("\t") +
                                  "3\tFl\xE5m\tc\td\te\tf\tg\th\t-\t-\tk\tx\ty\t" +
                                  norwegianAddress("Norway", "Vestland/Aurland/Fl%E5m") +
                                  "\t4\tNowhere\tc\td\te\tf\tg\th\t1\t2\tk\tx\ty\tz\t";
    PlaceDirectory directory;
    directory.addList(norwegian, kNorwegianLayout);
    const auto& listed = directory.norwegianPlaces();
    ASSERT_EQ(listed.size(), 3U);
    // The order is that of the text; by the alphabet the third record would come before Oslo.
    EXPECT_EQ(listed[0].name, "Bergen");
    // The names begin with "Norway", which only the third address carries.
    EXPECT_EQ(listed[0].place.names,
              (std::vector<std::string>{"Norway", "Vestland", "Bergen", "Bergen"}));
    EXPECT_EQ(listed[1].name, "Oslo");
    EXPECT_EQ(listed[2].name, "Fl\xC3\xA5m");  // as UTF-8, like the address's name
    EXPECT_EQ(listed[2].place.placeName(), "Fl\xC3\xA5m");
    EXPECT_TRUE(directory.worldPlaces().empty());
}

TEST(PlaceLists, CutRecordsAsTovoDoesWhateverEndsTheText) {
    struct Case {
        const char* what;
        std::string end;
    };
    // Oslo is looked up under "Norway", which only its last address carries, so an unclosed last
    // field or a break stuck to it must not spoil that address. A break after the final TAB, or a
    // record of four fields, must not count as a third place.
    for (const Case& c :
         {Case{"final TAB", "\t"}, Case{"no final TAB", ""},
          Case{"no final TAB, a line break", "\n"}, Case{"final TAB and a line break", "\t\n"},
          Case{"then a record cut short", "\t\n3\tTromso\t69.6\t18.9\t"}}) {
        PlaceDirectory directory;
        directory.addList(twoNorwegianRecords(c.end), kNorwegianLayout);
        EXPECT_EQ(directory.size(), 2U) << c.what;
        EXPECT_TRUE(directory.find(place({"Norway", "Vestland", "Bergen", "Bergen"}))) << c.what;
        const auto oslo = directory.find(place({"Norway", "Oslo", "Oslo", "Oslo"}));
        ASSERT_TRUE(oslo.has_value()) << c.what;
        EXPECT_DOUBLE_EQ(oslo->longitude, 10.75) << c.what;
    }
    // One field short of a record is no record.
    PlaceDirectory shortOne;
    // Thirteen fields, with a name and a position among them, still add nothing.
    shortOne.addList("1\tBergen\tc\td\te\tf\tg\th\t60.39\t5.32\tk\tl\tm", kNorwegianLayout);
    EXPECT_EQ(shortOne.size(), 0U);
}

TEST(PlaceLists, FindAPlaceByTheNamesItsAddressesCarryNotItsShownName) {
    // The shown name holds a letter outside ISO-8859-1; the addresses, in the list's three
    // languages, carry it in plain letters.
    std::string world;
    // Seventeen fields again. The addresses give two country names, Tyrkia twice and the one in
    // UTF-8 once, and the loop below shows that either finds the record.
    const std::vector<std::string> fields = {
        "TR",
        "Izmir",
        "Izmir",
        "\xC4\xB0zmir",
        "311046",
        "By",
        "By",
        "City",
        "Tyrkia",
        "Tyrkia",
        "T\xC3\xBCrkiye",
        "38.41273",
        "27.13838",
        "122",
        "http://127.0.0.1:8642/place/Tyrkia/Izmir_Province/Izmir/forecast.xml",
        "http://127.0.0.1:8642/place/Tyrkia/Izmir_Province/Izmir/forecast.xml",
        "http://127.0.0.1:8642/place/T\xC3\xBCrkiye/Izmir_Province/Izmir/forecast.xml"};
    for (const std::string& field : fields) world += field + '\t';
    PlaceDirectory directory;
    directory.addList(world, kWorldLayout);
    EXPECT_EQ(directory.size(), 1U);

    // As tovo requests it: escaped in ISO-8859-1 (or UTF-8), "_" for blanks.
    for (const char* path : {"/place/T%FCrkiye/Izmir_Province/Izmir/forecast.xml",
                             "/place/T%C3%BCrkiye/Izmir_Province/Izmir/forecast.xml",
                             "/place/Tyrkia/Izmir_Province/Izmir/forecast.xml"}) {
        // %FC and %C3%BC are one letter in two encodings, and the parsed request finds the same
        // record by either.
        const auto request = parsePlacePath(path, "forecast.xml");
        ASSERT_TRUE(request) << path;
        const auto izmir = directory.find(*request);
        ASSERT_TRUE(izmir) << path;
        EXPECT_DOUBLE_EQ(izmir->latitude, 38.41273) << path;
        EXPECT_DOUBLE_EQ(izmir->longitude, 27.13838) << path;
    }
    // The shown name finds nothing, and the right place name under another region finds nothing
    // either: all the names must match together.
    EXPECT_FALSE(directory.find(place({"T\xC3\xBCrkiye", "Izmir Province", "\xC4\xB0zmir"})));
    EXPECT_FALSE(directory.find(place({"T\xC3\xBCrkiye", "Manisa Province", "Izmir"})));
}

TEST(PlaceLists, MissingListsLeaveOnlyMadeUpPositions) {
    // A directory that does not exist gives an empty list of places rather than an error.
    const PlaceDirectory directory = PlaceDirectory::load("/nonexistent/places");
    EXPECT_EQ(directory.size(), 0U);
    PlaceRequest bergen = place({"Norway", "Vestland", "Bergen", "Bergen"});
    EXPECT_FALSE(directory.find(bergen).has_value());
    // A position already in the request is the one positionOf() returns, so none is made up for
    // it.
    bergen.knownPosition = Coordinates{60.39, 5.32};
    EXPECT_DOUBLE_EQ(positionOf(bergen).latitude, 60.39);
}

TEST(MadeUpPositions, StayInNorwayOrTheBandAbroadAndDependOnTheName) {
    // Both start at the far ends, so the first latitude replaces them.
    double lowest = 90.0;
    double highest = -90.0;
    for (int i = 0; i < 200; ++i) {
        const std::string name = "Place " + std::to_string(i);
        // A place in Norway must fall between 58 and 71 degrees north, one abroad between 45 south
        // and 65 north; the limits themselves are allowed.
        const Coordinates norwegian = madeUpPosition(place({"Norway", "C", "M", name}));
        EXPECT_GE(norwegian.latitude, 58.0);
        EXPECT_LE(norwegian.latitude, 71.0);
        const Coordinates foreign = madeUpPosition(place({"Land", "R", name}));
        EXPECT_GE(foreign.latitude, -45.0);
        EXPECT_LE(foreign.latitude, 65.0);
        lowest = std::min(lowest, foreign.latitude);
        highest = std::max(highest, foreign.latitude);
    }
    // Spread over the band, not one latitude for all.
    EXPECT_LT(lowest, 0.0);
    // Together with the check above, this asks 200 names to reach both south of the equator and
    // north of 40 degrees, which a narrow band would not.
    EXPECT_GT(highest, 40.0);
    const auto a = madeUpPosition(place({"Land", "R", "A"}));
    // Compared exactly: the same names must give the very same number each time, while another
    // place name must move it.
    EXPECT_EQ(a.latitude, madeUpPosition(place({"Land", "R", "A"})).latitude);
    EXPECT_NE(a.latitude, madeUpPosition(place({"Land", "R", "B"})).latitude);
}

}  // namespace
}  // namespace standin
