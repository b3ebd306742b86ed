// The lists as installed by the build: read and sorted by the application's code, they must
// match the generated first-letter index, and every address must point at this build's site,
// be one the forecast request can send and name real regions.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "places/PlaceLetterIndex.h"
#include "places/PlaceListFile.h"
#include "places/PlaceNO.h"
#include "places/placeWW.h"
#include "platform/Log.h"
#include "platform/URL.h"
#include "platform/Unicode.h"
#include "support/LetterBlocks.h"

namespace {

// The three forecast addresses of a place, English last; none for anything else.
std::vector<platform::Text> addressesOf(const platform::Object& place) {
    if (auto no = dynamic_cast<const PlaceNO*>(&place))
        return {no->nnXML(), no->bmXML(), no->enXML()};
    if (auto ww = dynamic_cast<const placeWW*>(&place))
        return {ww->nnXML(), ww->bmXML(), ww->enXML()};
    return {};
}

// The names between the site's "/place/" and the final "forecast.xml".
std::vector<std::string> segmentsOf(const std::string& address) {
    const std::string site = std::string(TOVO_PLACES_FORECAST_SITE) + "/place/";
    std::vector<std::string> segments;
    if (address.rfind(site, 0) != 0) return segments;
    size_t start = site.size();
    for (size_t slash; (slash = address.find('/', start)) != std::string::npos; start = slash + 1)
        segments.push_back(address.substr(start, slash - start));
    return segments;
}

// A code ("78", "00", "FCT", "ESYE12") is capitals and digits alone; a name has small letters.
bool looksLikeCode(const std::string& segment) {
    return !segment.empty() && std::all_of(segment.begin(), segment.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// Whether typing `typed` would find the place: it stands in the block of the typed text's
// first letter, and one of its names, lower-cased, begins with the typed text.
bool foundByTyping(const platform::ObjectList& sorted, const std::string& typed,
                   const placeWW& place) {
    const std::string lower = platform::lowercaseString(typed);
    bool inBlock = false;
    for (const auto& block : PlaceLetterIndex::blocksFor(platform::firstCodePoint(lower))) {
        for (size_t i = block.first; i < block.first + block.count && i < sorted.size(); ++i)
            inBlock = inBlock || sorted[i].get() == &place;
    }
    const auto begins = [&](const platform::Text& name) {
        return name && platform::hasCanonicalPrefix(platform::lowercaseString(*name), lower);
    };
    return inBlock && (begins(place.stedsnavnBM()) || begins(place.stedsnavnNN()) ||
                       begins(place.stedsnavnEN()));
}

std::string describe(const std::vector<PlaceLetterBlock>& blocks) {
    std::string text;
    for (const auto& b : blocks)
        text += "(" + std::to_string(b.first) + "," + std::to_string(b.count) + ")";
    return text;
}

class ShippedLists : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        platform::Bundle bundle;
        bundle.setResourcePath(TOVO_PLACES_RESOURCE_DIR);
        platform::LogCapture log;
        places_ = readPlaceLists(bundle);
        logLines_ = log.lines();
    }
    static void TearDownTestSuite() { places_.clear(); }

    static platform::ObjectList places_;
    static std::vector<std::string> logLines_;
};

platform::ObjectList ShippedLists::places_;
std::vector<std::string> ShippedLists::logLines_;

TEST_F(ShippedLists, AreInstalledAndComplete) {
    size_t norway = 0;
    std::set<std::string> municipalities;
    for (const auto& place : places_) {
        if (auto no = platform::objectAs<PlaceNO>(place)) {
            ++norway;
            ASSERT_TRUE(no->kommunenr());
            // The line break before a record belongs to its first field.
            std::string number = *no->kommunenr();
            if (!number.empty() && number[0] == '\n') number.erase(0, 1);
            EXPECT_EQ(number.size(), 4U) << *no->kommunenr();
            municipalities.insert(number);
        }
    }
    EXPECT_GT(norway, 600U);
    EXPECT_GT(places_.size() - norway, 2900U);
    // Every municipality of the current numbering has at least one place.
    EXPECT_EQ(municipalities.size(), 357U);
    EXPECT_EQ(logLines_,
              (std::vector<std::string>{"allPlaces: " + std::to_string(places_.size())}));
}

TEST_F(ShippedLists, AddressesPointAtTheBuildsSite) {
    const std::string site = std::string(TOVO_PLACES_FORECAST_SITE) + "/place/";
    for (const auto& place : places_) {
        const auto addresses = addressesOf(*place);
        std::string country = "Norway/";
        if (auto ww = platform::objectAs<placeWW>(place)) {
            country = *ww->landsnavnEN() + "/";
            std::replace(country.begin(), country.end(), ' ', '_');
        }
        ASSERT_EQ(addresses.size(), 3U);
        for (const auto& address : addresses) {
            ASSERT_TRUE(address);
            EXPECT_EQ(address->rfind(site, 0), 0U) << *address;
            EXPECT_EQ(address->find_first_of("\t\r\n @"), std::string::npos) << *address;
        }
        EXPECT_EQ(addresses[2]->compare(site.size(), country.size(), country), 0) << *addresses[2];
    }
}

TEST_F(ShippedLists, EveryAddressCanBeRequested) {
    std::vector<std::string> refused;
    size_t checked = 0;
    for (const auto& place : places_) {
        for (const auto& address : addressesOf(*place)) {
            ASSERT_TRUE(address);
            ++checked;
            // As the forecast request sends it.
            const auto escaped = platform::stringByAddingPercentEscapes(
                *address, platform::StringEncoding::ISOLatin1);
            if (!escaped || !platform::URL::URLWithString(*escaped)) refused.push_back(*address);
        }
    }
    EXPECT_EQ(checked, 3 * places_.size());
    EXPECT_TRUE(refused.empty()) << refused.size()
                                 << " addresses cannot be requested, first: " << refused.front();
}

TEST_F(ShippedLists, AddressesNameTheirRegionsAndPlaces) {
    for (const auto& place : places_) {
        const auto addresses = addressesOf(*place);
        ASSERT_EQ(addresses.size(), 3U);
        const auto english = segmentsOf(*addresses[2]);
        // Norway: country, county, municipality, place; abroad: country, region, place.
        ASSERT_EQ(english.size(), platform::objectAs<PlaceNO>(place) ? 4U : 3U) << *addresses[2];
        for (const auto& segment : english) {
            EXPECT_FALSE(segment.empty() || looksLikeCode(segment))
                << segment << " in " << *addresses[2];
        }
        // The Nynorsk and Bokmål addresses differ from the English one in the country alone.
        for (size_t i = 0; i < 2; ++i) {
            auto local = segmentsOf(*addresses[i]);
            ASSERT_EQ(local.size(), english.size()) << *addresses[i];
            EXPECT_TRUE(std::equal(local.begin() + 1, local.end(), english.begin() + 1))
                << *addresses[i] << " vs " << *addresses[2];
        }
    }
}

// Regions that an older region table would give to other places, and places whose names
// hold letters the address cannot.
TEST_F(ShippedLists, PlacesAbroadStandInTheirRegion) {
    const struct {
        const char* name;
        const char* country;
        const char* address;
    } cases[] = {
        {"Hanoi", "Vietnam", "Vietnam/Hanoi/Hanoi/"},
        {"Ho Chi Minh City", "Vietnam", "Vietnam/Ho_Chi_Minh_City_(HCMC)/Ho_Chi_Minh_City/"},
        {"Da Nang", "Vietnam", "Vietnam/Da_Nang_City/Da_Nang/"},
        {"Hawassa", "Ethiopia", "Ethiopia/Sidama_Region/Hawassa/"},
        {"Abuja", "Nigeria", "Nigeria/Federal_Capital_Territory/Abuja/"},
        {"Singapore", "Singapore", "Singapore/Singapore/Singapore/"},
        {"İzmir", "Türkiye", "Türkiye/Izmir_Province/Izmir/"},
        {"Xi’an", "China", "China/Shaanxi/Xi'an/"},
        {"Adapazarı", "Türkiye", "Türkiye/Sakarya/Adapazari/"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> found;
        for (const auto& place : places_) {
            auto ww = platform::objectAs<placeWW>(place);
            if (ww && ww->stedsnavnEN() == c.name && ww->landsnavnEN() == c.country)
                found.push_back(*ww->enXML());
        }
        const std::string expected =
            std::string(TOVO_PLACES_FORECAST_SITE) + "/place/" + c.address + "forecast.xml";
        EXPECT_EQ(found, std::vector<std::string>{expected}) << c.name;
    }
}

// The result row shows a place's own name; the letters a user types find it all the same.
TEST_F(ShippedLists, PlacesAreFoundByTheLettersUsersType) {
    const struct {
        const char* typed;
        const char* name;
    } cases[] = {
        {"izmir", "İzmir"},     {"İzmir", "İzmir"},         {"hyderabad", "Hyderābād"},
        {"xi'an", "Xi’an"},     {"adapazari", "Adapazarı"}, {"Adapazarı", "Adapazarı"},
        {"can tho", "Cần Thơ"}, {"wroclaw", "Wrocław"},
    };
    for (const auto& c : cases) {
        const placeWW* place = nullptr;
        for (const auto& p : places_) {
            auto ww = platform::objectAs<placeWW>(p);
            if (ww && ww->stedsnavnEN() == c.name) place = ww.get();
        }
        ASSERT_NE(place, nullptr) << c.name;
        EXPECT_TRUE(foundByTyping(places_, c.typed, *place)) << c.typed << " for " << c.name;
    }
}

TEST_F(ShippedLists, AreSorted) {
    for (size_t i = 1; i < places_.size(); ++i) {
        ASSERT_LE(platform::compareText(englishNameOf(*places_[i - 1]), englishNameOf(*places_[i])),
                  0)
            << "at " << i;
    }
}

TEST_F(ShippedLists, LetterIndexMatchesTheSortedLists) {
    ASSERT_EQ(PlaceLetterIndex::recordCount(), places_.size())
        << "the index is stale: run tools/placelists/generate.sh";
    const std::u32string letters = U"abcdefghijklmnopqrstuvwxyz\u00e6\u00f8\u00e5";
    for (const char32_t letter : letters) {
        const auto expected = tovo::test::letterBlocksOf(places_, letter);
        EXPECT_EQ(PlaceLetterIndex::blocksFor(letter), expected)
            << "letter U+" << std::hex << static_cast<unsigned>(letter) << ": "
            << describe(PlaceLetterIndex::blocksFor(letter)) << " vs " << describe(expected);
    }
    // Rows a search will surely use, so an empty table cannot pass.
    for (const char32_t letter : std::u32string(U"abs\u00f8\u00e5")) {
        EXPECT_FALSE(PlaceLetterIndex::blocksFor(letter).empty()) << static_cast<unsigned>(letter);
    }
    EXPECT_EQ(PlaceLetterIndex::blocksFor(U'\u00f6'),
              (std::vector<PlaceLetterBlock>{{0, places_.size()}}));
}

TEST_F(ShippedLists, OtherInitialsHaveNoRow) {
    for (const char32_t c : std::u32string(U"A\u00c5\u00e4\u00d6\u00fc1 \u00e9")) {
        EXPECT_TRUE(PlaceLetterIndex::blocksFor(c).empty()) << static_cast<unsigned>(c);
    }
}

}  // namespace
