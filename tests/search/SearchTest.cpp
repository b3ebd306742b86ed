// The type-ahead search on the running application: what each change of the search text finds
// in the shipped lists through their first-letter index, the placeholder row and the lookup
// when nothing matches, the result table's frame and rows, and the delayed calls it cancels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "places/PlaceLetterIndex.h"
#include "places/PlaceNO.h"
#include "places/placeWW.h"
#include "platform/InputRouter.h"
#include "platform/TableView.h"
#include "platform/Unicode.h"
#include "screen/Settings.h"
#include "support/AppHarness.h"
#include "support/LetterBlocks.h"

using platform::RectMake;
using tovo::test::AppHarness;

namespace {

std::string nameOf(const platform::ObjectPtr& place) {
    if (auto no = platform::objectAs<PlaceNO>(place)) return no->stedsnavnEN().value_or("(null)");
    if (auto ww = platform::objectAs<placeWW>(place)) return ww->stedsnavnEN().value_or("(null)");
    return "?";
}

class SearchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Lookups go nowhere: the address is refused before a connection is made.
        platform::Application::sharedApplication().setSetting(settings::kGeocodingService, "none:");
        app.launch();
    }

    // The user's own edit of the text, as the search bar reports it.
    void type(const std::string& text) {
        d().searchBar->setText(text);
        d().searchBarTextDidChange(*d().searchBar, text);
    }
    tovoAppDelegate& d() { return *app.delegate; }
    std::vector<std::string> found() {
        std::vector<std::string> names;
        for (const auto& p : d().searchArray) names.push_back(nameOf(p));
        return names;
    }
    // The positions of the results in the sorted list.
    std::vector<size_t> positions() {
        std::vector<size_t> out;
        for (const auto& p : d().searchArray) {
            const auto& all = d().allPlacesArray;
            out.push_back(static_cast<size_t>(std::find(all.begin(), all.end(), p) - all.begin()));
        }
        return out;
    }
    // The records of one block of the sorted list, in order.
    std::vector<size_t> block(char32_t letter) {
        const auto& blocks = PlaceLetterIndex::blocksFor(letter);
        std::vector<size_t> out;
        for (const auto& b : blocks)
            for (size_t i = b.first; i < b.first + b.count; ++i) out.push_back(i);
        return out;
    }
    bool showsPlaceholder() {
        return d().searchArray.size() == 1 &&
               nameOf(d().searchArray[0]) == tovoAppDelegate::kPlaceholderName;
    }
    // Puts a list of places with these names in place of the shipped lists, with an index
    // made for it.
    void useList(const std::vector<std::string>& names) {
        platform::ObjectList places;
        for (const auto& n : names) {
            auto p = std::make_shared<PlaceNO>();
            p->setStedsnavnEN(n);
            p->setStedstypeEN("Village");
            p->setFylke("Vestland");
            places.push_back(p);
        }
        d().setAllPlacesArray(places);
        d().setPlaceLetterIndex(tovo::test::letterIndexOf(d().allPlacesArray));
    }

    AppHarness app;
};

TEST_F(SearchTest, TheResultTableWaitsHiddenUnderTheSearchBar) {
    const auto& table = *d().resultTable;
    EXPECT_EQ(table.frame(), RectMake(280, 54, 190, 300));
    EXPECT_TRUE(table.isHidden());
    EXPECT_EQ(table.style(), platform::TableViewStyle::Plain);
    EXPECT_EQ(table.dataSource(), app.delegate.get());
    EXPECT_EQ(table.delegate(), app.delegate.get());
    EXPECT_EQ(table.superview(), app.root());
    EXPECT_EQ(table.numberOfRowsInSection(0), 0);
    EXPECT_EQ(d().allPlacesArray.size(), PlaceLetterIndex::recordCount());
}

TEST_F(SearchTest, BlankTextsOnlyHideTheTable) {
    type("berg");
    const auto before = d().searchArray;
    const auto frame = d().resultTable->frame();
    ASSERT_FALSE(d().resultTable->isHidden());
    d().jsonMode = "lookup";
    for (const std::string blank : {"", " ", "  "}) {
        type("berg");
        d().jsonMode = "lookup";
        type(blank);
        EXPECT_TRUE(d().resultTable->isHidden()) << "[" << blank << "]";
        EXPECT_EQ(d().searchArray, before) << "[" << blank << "]";
        EXPECT_EQ(d().resultTable->frame(), frame) << "[" << blank << "]";
        EXPECT_EQ(d().jsonMode, "lookup") << "[" << blank << "]";
    }
    // Three blanks are a text like any other: nothing begins with them.
    type("   ");
    EXPECT_FALSE(d().resultTable->isHidden());
    EXPECT_TRUE(showsPlaceholder());
    EXPECT_EQ(d().jsonMode, "lookup");
}

TEST_F(SearchTest, CaseDoesNotMatter) {
    type("os");
    const auto lower = found();
    ASSERT_FALSE(lower.empty());
    EXPECT_FALSE(showsPlaceholder());
    for (const auto& name : lower) EXPECT_EQ(platform::lowercaseString(name).rfind("os", 0), 0U);
    EXPECT_NE(std::find(lower.begin(), lower.end(), "Oslo"), lower.end());
    type("Os");
    EXPECT_EQ(found(), lower);
    type("OS");
    EXPECT_EQ(found(), lower);
}

TEST_F(SearchTest, NorwegianLettersSearchTheirBlocks) {
    // Every name in the å and ø blocks begins with its letter; both blocks hold fewer than 50.
    const std::vector<size_t> aRing = block(U'\u00e5');
    const std::vector<size_t> oSlash = block(U'\u00f8');
    ASSERT_FALSE(aRing.empty());
    ASSERT_FALSE(oSlash.empty());
    ASSERT_LT(aRing.size(), 50U);
    struct Case {
        std::string text;
        std::vector<size_t> expected;
    };
    const std::vector<Case> cases = {
        {"\xc3\xa5", aRing},   // å
        {"\xc3\x85", aRing},   // Å
        {"a\xcc\x8a", aRing},  // a and the combining ring
        {"A\xcc\x8a", aRing},  // A and the combining ring
        {"\xc3\xb8", oSlash},  // ø
        {"\xc3\x98", oSlash},  // Ø
    };
    for (const Case& c : cases) {
        type(c.text);
        EXPECT_EQ(positions(), c.expected) << c.text;
    }
    // No name of the shipped lists begins with æ or ö: the æ row is empty, the ö row is the
    // whole list, searched to its end.
    EXPECT_TRUE(PlaceLetterIndex::blocksFor(U'\u00e6').empty());
    EXPECT_EQ(PlaceLetterIndex::blocksFor(U'\u00f6'),
              (std::vector<PlaceLetterBlock>{{0, d().allPlacesArray.size()}}));
    for (const std::string text : {"\xc3\xa6", "\xc3\x86", "\xc3\xb6", "\xc3\x96", "o\xcc\x88"}) {
        type(text);
        EXPECT_TRUE(showsPlaceholder()) << text;
    }
}

TEST_F(SearchTest, TheWholeListRowFindsNamesThatBeginWithOUmlaut) {
    useList({"Oslo", "\xc3\x96rebro", "Paris", "Zagreb"});
    type("\xc3\xb6");
    EXPECT_EQ(found(), std::vector<std::string>{"\xc3\x96rebro"});
    type("O\xcc\x88r");
    EXPECT_EQ(found(), std::vector<std::string>{"\xc3\x96rebro"});
    type("o");
    EXPECT_EQ(found(), std::vector<std::string>{"Oslo"}) << "o does not find \xc3\xb6";
}

TEST_F(SearchTest, AFirstCharacterWithoutARowFindsNothingLocally) {
    for (const std::string text :
         {"\xc3\xa4rhus", "\xc3\xa9vora", "1", "2berg", " berg", "\xe2\x80\x94"}) {
        app.log.clear();
        type(text);
        EXPECT_TRUE(showsPlaceholder()) << text;
        EXPECT_TRUE(app.log.contains("start internet lookup")) << text;
        EXPECT_EQ(d().jsonMode, "lookup") << text;
    }
}

TEST_F(SearchTest, PlacesAbroadByTheirNorwegianNamesWithinTheEnglishNamesBlock) {
    type("moskva");
    EXPECT_EQ(found(), std::vector<std::string>{"Moscow"});
    type("Tasjk");
    EXPECT_EQ(found(), std::vector<std::string>{"Tashkent"});
    // The block follows the English name: Copenhagen does not stand among the names with k.
    type(
        "k\xc3\xb8"
        "benhavn");
    EXPECT_TRUE(showsPlaceholder());
}

TEST_F(SearchTest, AtMostFiftyInListOrderAndTheTableHeights) {
    std::vector<std::string> names;
    names.reserve(52);
    for (int i = 0; i < 51; ++i) names.push_back("Berg " + std::to_string(100 + i));
    names.push_back("Bodo");
    useList(names);
    struct Case {
        std::string text;
        size_t rows;
        double height;
    };
    const std::vector<Case> cases = {
        {"berg", 50, 308},  // 51 match: the first 50
        {"berg 10", 10, 308}, {"berg 100", 1, 44}, {"berg 14", 10, 308},
        {"bodo", 1, 44},      {"zz", 1, 44},  // the placeholder row
    };
    for (const Case& c : cases) {
        type(c.text);
        EXPECT_EQ(d().searchArray.size(), c.rows) << c.text;
        EXPECT_EQ(d().resultTable->frame(), RectMake(280, 65, 190, c.height)) << c.text;
        EXPECT_EQ(d().resultTable->numberOfRowsInSection(0), static_cast<int>(c.rows)) << c.text;
    }
    type("berg");
    EXPECT_EQ(nameOf(d().searchArray.front()), "Berg 100");
    EXPECT_EQ(nameOf(d().searchArray.back()), "Berg 149");
    // Seven rows fill the 308 points; eight scroll.
    useList({"Bo 1", "Bo 2", "Bo 3", "Bo 4", "Bo 5", "Bo 6", "Bo 7"});
    type("bo");
    EXPECT_EQ(d().resultTable->frame().size.height, 308);
    EXPECT_EQ(d().resultTable->contentSize().height, 308);
    useList({"Bo 1", "Bo 2", "Bo 3", "Bo 4", "Bo 5", "Bo 6", "Bo 7", "Bo 8"});
    type("bo");
    EXPECT_EQ(d().resultTable->frame().size.height, 308);
    EXPECT_EQ(d().resultTable->visibleRows().size(), 7U);
    EXPECT_EQ(d().resultTable->contentSize().height, 8 * 44);
}

TEST_F(SearchTest, ResultRowsShowNameOverTypeAndCountyOrCountry) {
    type("bergen");
    ASSERT_FALSE(d().searchArray.empty());
    auto cell = d().resultTable->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textLabel()->text(), "Bergen");
    EXPECT_EQ(cell->detailTextLabel()->text(), "City, Vestland");
    EXPECT_EQ(cell->textLabel()->font(), platform::Font::boldSystemFontOfSize(12));
    EXPECT_EQ(cell->detailTextLabel()->font(), platform::Font::boldSystemFontOfSize(10));
    EXPECT_EQ(cell->reuseIdentifier(), "SimpleTableIdentifier");
    EXPECT_EQ(cell->contentView()->backgroundColor(), platform::Color::clearColor());

    type("moskva");
    cell = d().resultTable->cellForRowAtIndexPath({0, 0});
    EXPECT_EQ(cell->textLabel()->text(), "Moscow");
    EXPECT_EQ(cell->detailTextLabel()->text(), "Capital, Russia");

    // The placeholder: a blank type and country.
    type("zzyzx");
    cell = d().resultTable->cellForRowAtIndexPath({0, 0});
    EXPECT_EQ(cell->textLabel()->text(), "Searching for location...");
    EXPECT_EQ(cell->detailTextLabel()->text(), ", ");
    const auto placeholder = platform::objectAs<placeWW>(d().searchArray[0]);
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->enXML(), std::nullopt);
    EXPECT_EQ(placeholder->stedsnavnBM(), std::nullopt);
}

TEST_F(SearchTest, TypedTextFromTheKeyboardSearches) {
    platform::InputRouter router(app.window);
    d().searchBar->becomeFirstResponder();
    for (const char* letter : {"b", "e", "r"}) router.key({letter, platform::KeyEvent::Key::Other});
    EXPECT_EQ(d().searchBar->text(), "ber");
    const auto names = found();
    EXPECT_NE(std::find(names.begin(), names.end(), "Bergen"), names.end());
    EXPECT_FALSE(d().resultTable->isHidden());
}

TEST(SearchAtStart, TypingWithinHalfASecondCancelsTheStartRequest) {
    AppHarness app;
    auto recent = std::make_shared<aRecentObject>();
    recent->setPlaceName("Bergen");
    recent->setCountyName("Vestland");
    recent->setXmlurl("http://127.0.0.1:1/place/Norway/Vestland/Bergen/Bergen/forecast.xml");
    app.storeRecents({recent});
    app.launch();
    ASSERT_TRUE(app.log.contains("HAS RECENTS"));
    app.advance(0.3);
    app.delegate->searchBar->setText("b");
    app.delegate->searchBarTextDidChange(*app.delegate->searchBar, "b");
    app.advance(1.0);
    EXPECT_FALSE(app.log.contains("getTheForeCast"));
    // The loading box's pop-in is an animation, not a delayed call: it still comes.
    EXPECT_EQ(app.delegate->box->presentation(app.now()).alpha, 1);
}

}  // namespace
