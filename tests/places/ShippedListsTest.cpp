// The lists as installed by the build: read and sorted by the application's code, they must
// match the generated first-letter index, and every address must point at this build's site.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "places/PlaceLetterIndex.h"
#include "places/PlaceListFile.h"
#include "places/PlaceNO.h"
#include "places/placeWW.h"
#include "platform/Log.h"
#include "platform/Unicode.h"

namespace {

// The first code point of UTF-8 text (the lists are valid UTF-8), or 0 for the empty text.
char32_t firstCodePoint(std::string_view text) {
    if (text.empty()) return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length && i < text.size(); ++i) {
        cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    }
    return cp;
}

// The rule the index stands for: runs of the positions whose name, lower-cased, begins with
// the letter.
std::vector<PlaceLetterBlock> runsOf(const platform::ObjectList& sorted, char32_t letter) {
    std::vector<PlaceLetterBlock> runs;
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (firstCodePoint(platform::lowercaseString(englishNameOf(*sorted[i]))) != letter)
            continue;
        if (!runs.empty() && runs.back().first + runs.back().count == i) {
            ++runs.back().count;
        } else {
            runs.push_back({i, 1});
        }
    }
    return runs;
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
        std::vector<platform::Text> addresses;
        std::string country;
        if (auto no = platform::objectAs<PlaceNO>(place)) {
            addresses = {no->nnXML(), no->bmXML(), no->enXML()};
            country = "Norway/";
        } else if (auto ww = platform::objectAs<placeWW>(place)) {
            addresses = {ww->nnXML(), ww->bmXML(), ww->enXML()};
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
        const auto expected = runsOf(places_, letter);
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
