// The search's match rule on keys made once per record: which names of each kind of record
// count, case and canonically equivalent spellings, whole characters, the limit and the
// bounds of the blocks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "places/PlaceNO.h"
#include "places/PlaceSearchKeys.h"
#include "places/placeWW.h"
#include "platform/Unicode.h"

namespace {

std::shared_ptr<PlaceNO> norwegian(const std::string& english) {
    auto p = std::make_shared<PlaceNO>();
    p->setStedsnavnEN(english);
    return p;
}

std::shared_ptr<placeWW> abroad(const std::string& english, platform::Text bokmal,
                                platform::Text nynorsk) {
    auto p = std::make_shared<placeWW>();
    p->setStedsnavnEN(english);
    p->setStedsnavnBM(std::move(bokmal));
    p->setStedsnavnNN(std::move(nynorsk));
    return p;
}

std::vector<std::string> namesOf(const platform::ObjectList& places) {
    std::vector<std::string> names;
    for (const auto& p : places) {
        if (auto no = platform::objectAs<PlaceNO>(p)) names.push_back(*no->stedsnavnEN());
        if (auto ww = platform::objectAs<placeWW>(p)) names.push_back(*ww->stedsnavnEN());
    }
    return names;
}

platform::ObjectList search(const platform::ObjectList& places, const std::string& text,
                            std::vector<PlaceLetterBlock> blocks = {}, size_t limit = 50) {
    if (blocks.empty()) blocks = {{0, places.size()}};
    const PlaceSearchKeys keys(places);
    return placesMatching(places, keys, blocks,
                          platform::canonicalSearchKey(platform::lowercaseString(text)), limit);
}

TEST(PlaceSearchKeys, WhichNamesMatch) {
    const platform::ObjectList places = {
        norwegian("Oslo"),
        abroad("Copenhagen",
               "K\xc3\xb8"
               "benhavn",
               "K\xc3\xb8"
               "benhamn"),                                      // Norwegian names
        abroad("Gothenburg", std::nullopt, "G\xc3\xb8teborg"),  // no Bokmål name
        abroad("Kobe", "Kobe", "Kobe"),
        norwegian("\xc3\x85"
                  "lesund"),  // precomposed Å
        norwegian("A\xcc\x8a"
                  "ndalsnes"),  // A and the combining ring
        norwegian("Aurland"),
        norwegian(""),
    };
    struct Case {
        std::string text;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"os", {"Oslo"}},
        {"OS", {"Oslo"}},
        {"oSLO", {"Oslo"}},
        {"osloo", {}},
        // A place abroad by either Norwegian name; its English name also counts.
        {"k\xc3\xb8"
         "benhavn",
         {"Copenhagen"}},
        {"k\xc3\xb8"
         "benham",
         {"Copenhagen"}},
        {"cop", {"Copenhagen"}},
        {"g\xc3\xb8t", {"Gothenburg"}},
        {"kob", {"Kobe"}},
        // Either spelling of å finds both spellings in the names; a bare a finds neither.
        {"\xc3\xa5", {"\xc3\x85lesund", "A\xcc\x8andalsnes"}},
        {"a\xcc\x8a", {"\xc3\x85lesund", "A\xcc\x8andalsnes"}},
        {"\xc3\x85"
         "nd",
         {"A\xcc\x8andalsnes"}},
        {"a", {"Aurland"}},
        {"   ", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(namesOf(search(places, c.text)), c.names) << c.text;
}

TEST(PlaceSearchKeys, AtMostTheLimitInListOrder) {
    platform::ObjectList places;
    for (int i = 0; i < 51; ++i) places.push_back(norwegian("Berg " + std::to_string(100 + i)));
    const auto found = search(places, "berg");
    ASSERT_EQ(found.size(), 50U);
    EXPECT_EQ(found.front(), places[0]);
    EXPECT_EQ(found.back(), places[49]);
    // The results are the list's own records, not copies.
    EXPECT_EQ(search(places, "berg 150").front(), places[50]);
}

TEST(PlaceSearchKeys, OnlyTheBlocksAreScannedAndNeverBeyondTheList) {
    const platform::ObjectList places = {norwegian("Bodø"), norwegian("Bergen"),
                                         norwegian("Berlevåg"), norwegian("Bryne")};
    EXPECT_EQ(namesOf(search(places, "b", {{1, 2}})),
              (std::vector<std::string>{"Bergen", "Berlevåg"}));
    EXPECT_EQ(namesOf(search(places, "b", {{0, 1}, {3, 1}})),
              (std::vector<std::string>{"Bodø", "Bryne"}));
    // A block made for a longer list ends with this one.
    EXPECT_EQ(namesOf(search(places, "br", {{2, 400}})), (std::vector<std::string>{"Bryne"}));
    EXPECT_TRUE(search(places, "b", {{10, 5}}).empty());
    EXPECT_TRUE(search({}, "b", {{0, 13059}}).empty());
}

}  // namespace
