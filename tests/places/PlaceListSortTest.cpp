// The order of the combined list: the platform's plain comparison (NFD, then UTF-16 code
// units), capitals first, the Norwegian letters after z, and a stable sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "places/PlaceListFile.h"
#include "places/PlaceNO.h"
#include "places/placeWW.h"
#include "platform/Unicode.h"

namespace {

// Makes one record per name and stores its input position as its tag, in kommunenr for PlaceNO and
// landskode for placeWW. Records with equal names can then be told apart after a sort: in {"Zeta",
// "Alta"}, Zeta is a PlaceNO tagged "0" and Alta a placeWW tagged "1".
platform::ObjectList placesNamed(const std::vector<std::string>& names) {
    platform::ObjectList places;
    for (size_t i = 0; i < names.size(); ++i) {
        // Alternate the two kinds: the sort must read the name of either.
        if (i % 2 == 0) {
            auto no = std::make_shared<PlaceNO>();
            no->setStedsnavnEN(names[i]);
            no->setKommunenr(std::to_string(i));
            places.push_back(no);
        } else {
            auto ww = std::make_shared<placeWW>();
            ww->setStedsnavnEN(names[i]);
            ww->setLandskode(std::to_string(i));
            places.push_back(ww);
        }
    }
    return places;
}

std::vector<std::string> namesOf(const platform::ObjectList& places) {
    std::vector<std::string> names;
    for (const auto& place : places) names.emplace_back(englishNameOf(*place));
    return names;
}

// The input position of each record, from the tag set by placesNamed.
std::vector<std::string> tagsOf(const platform::ObjectList& places) {
    // The tags are read without a null check, so the list must come from placesNamed, which sets
    // one on each record.
    std::vector<std::string> tags;
    for (const auto& place : places) {
        if (auto no = platform::objectAs<PlaceNO>(place)) tags.push_back(*no->kommunenr());
        if (auto ww = platform::objectAs<placeWW>(place)) tags.push_back(*ww->landskode());
    }
    return tags;
}

// One sort to check; `what` is printed when it fails, since the cases share one loop.
struct SortCase {
    const char* what;
    std::vector<std::string> input;
    std::vector<std::string> expected;
};

// Å counts as A and U+030A, so "Ål" passes "Aurland" at the second unit (0x030A against 0x75) yet
// stays before the B of "Bergen". Æ (U+00C6) and Ø (U+00D8) have no decomposition and so sort
// after z (0x7A).
TEST(SortPlacesByEnglishName, PlainCanonicalOrder) {
    const std::vector<SortCase> cases = {
        {"Å after A+letter, before B", {"Bergen", "Ål", "Aurland"}, {"Aurland", "Ål", "Bergen"}},
        {"Å after every A+Latin letter",
         {"Åsgårdstrand", "Azores", "Aa"},
         {"Aa", "Azores", "Åsgårdstrand"}},
        {"capitals, lower case, then Æ before Ø",
         {"Ørsta", "Ærø", "Zagreb", "al-Hillah"},
         {"Zagreb", "al-Hillah", "Ærø", "Ørsta"}},
        {"Ö closes the O names",
         {"Oslo", "Örebro", "Paris", "Oz"},
         {"Oslo", "Oz", "Örebro", "Paris"}},
        {"a beginning sorts first", {"Osloby", "Oslo", "Os"}, {"Os", "Oslo", "Osloby"}},
        {"case-sensitive", {"bergen", "Bergen", "BERGEN"}, {"BERGEN", "Bergen", "bergen"}},
        {"empty name first", {"A", ""}, {"", "A"}},
    };
    for (const auto& c : cases) {
        auto places = placesNamed(c.input);
        sortPlacesByEnglishName(places);
        EXPECT_EQ(namesOf(places), c.expected) << c.what;
    }
}

TEST(SortPlacesByEnglishName, CanonicallyEqualNamesKeepTheirOrder) {
    const std::string composed = "\xC3\x85l";     // U+00C5 "l"
    const std::string decomposed = "A\xCC\x8Al";  // A U+030A "l"
    auto places = placesNamed({"Zeta", composed, decomposed, composed});
    sortPlacesByEnglishName(places);
    EXPECT_EQ(tagsOf(places), (std::vector<std::string>{"1", "2", "3", "0"}));

    // With the decomposed spelling first, the two still keep their input order, so neither
    // spelling is preferred; only "Alta" moves ahead, as its l (0x6C) is below 0x030A.
    places = placesNamed({decomposed, composed, "Alta"});
    sortPlacesByEnglishName(places);
    EXPECT_EQ(tagsOf(places), (std::vector<std::string>{"2", "0", "1"}));
}

TEST(SortPlacesByEnglishName, AbsentNameSortsAsEmpty) {
    auto places = placesNamed({"Bergen", "", "Alta"});
    // Position 0 is even and so holds a PlaceNO; at an odd position this cast would not fit the
    // record.
    platform::objectAs<PlaceNO>(places[0])->setStedsnavnEN(std::nullopt);
    sortPlacesByEnglishName(places);
    // The absent name (input 0) and the empty one (input 1) are equal and keep their order.
    EXPECT_EQ(tagsOf(places), (std::vector<std::string>{"0", "1", "2"}));
}

TEST(SortPlacesByEnglishName, KeepsEveryRecordOnce) {
    std::vector<std::string> names;
    names.reserve(200);
    // 7919 shares no factor with 200, so the remainders run through 0 to 199 once each in mixed
    // order: 0, 119, 38 and so on.
    for (int i = 0; i < 200; ++i) names.push_back(std::to_string((i * 7919) % 200));
    auto places = placesNamed(names);
    // Copies the pointers, not the records, so the count below looks for the same objects and not
    // for equal names.
    const auto before = places;
    sortPlacesByEnglishName(places);
    ASSERT_EQ(places.size(), before.size());
    for (const auto& place : before) {
        EXPECT_EQ(std::count(places.begin(), places.end(), place), 1);
    }
    EXPECT_TRUE(std::is_sorted(places.begin(), places.end(), [](const auto& a, const auto& b) {
        return platform::compareText(englishNameOf(*a), englishNameOf(*b)) < 0;
    }));
}

}  // namespace
