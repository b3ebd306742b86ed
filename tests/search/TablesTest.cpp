// The result table and the "Last visited" table on the running application: the recents box
// that holds the second, the rows and stars, choosing a result or a recent place (what becomes
// current, what is stored, what is logged), the placeholder row, deleting a recent place, and
// the views put back at every cell request.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "places/PlaceNO.h"
#include "places/SavedPlaces.h"
#include "places/placeWW.h"
#include "platform/InputRouter.h"
#include "platform/Resources.h"
#include "platform/TableView.h"
#include "screen/Settings.h"
#include "screen/ViewTags.h"
#include "support/AppHarness.h"
#include "support/LetterBlocks.h"
#include "support/SavedPlaceRecords.h"
#include "support/scripted/Socket.h"

using platform::IndexPath;
using platform::RectMake;
using tovo::test::AppHarness;
using tovo::test::fieldsOf;
using tovo::test::RecordFields;

namespace {

// Runs the application delegate under a harness and reads the outcome from its fields, the view
// tree, the log and the defaults file. Recents and favourites have to be stored before launch(),
// because the delegate reads them at its start, and d() is used only after it. useList() then
// supplies the places that type() searches and chooseResult() picks from. Most tests call the
// delegate's methods directly; the last one goes through the input router instead, so the tables
// take part too. Tests that need several starts build further harnesses of their own beside the
// fixture's.
class TablesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SetUp runs before the test body, so the setting is in place before the first launch.
        platform::Application::sharedApplication().setSetting(settings::kGeocodingService, "none:");
    }
    // Launches and lets the tables load their rows, as before the first drawing.
    void launch() {
        app.launch();
        app.advance(0);
    }
    tovoAppDelegate& d() { return *app.delegate; }

    // Forecast addresses on a port where nothing answers: a request fails at once.
    std::string address(const std::string& path) const {
        // The argument is only the middle of the path: "Norway/Oslo/Oslo/Oslo" becomes
        // /place/Norway/Oslo/Oslo/Oslo/forecast.xml. Tests call this again for the expected value,
        // which works because the port stays the same through a test.
        return "http://127.0.0.1:" + std::to_string(port) + "/place/" + path + "/forecast.xml";
    }
    // The arguments run from small to large, the address from large to small: ("Berger",
    // "Drammen", "Buskerud") gives Norway/Buskerud/Drammen/Berger. No country is set here, so the
    // "Norway" that tests expect has to come from the delegate.
    std::shared_ptr<PlaceNO> norway(const std::string& name, const std::string& commune,
                                    const std::string& county) const {
        auto p = std::make_shared<PlaceNO>();
        p->setStedsnavnEN(name);
        p->setStedstypeEN("City");
        p->setKommune(commune);
        p->setFylke(county);
        p->setEnXML(address("Norway/" + county + "/" + commune + "/" + name));
        return p;
    }
    // The name goes in all three name fields and twice in the address, as in
    // Germany/Berlin/Berlin. There is no county or commune to set; the recent place made from it
    // has the country as its county and an empty commune.
    std::shared_ptr<placeWW> abroad(const std::string& name, const std::string& country) const {
        auto p = std::make_shared<placeWW>();
        p->setStedsnavnEN(name);
        p->setStedsnavnBM(name);
        p->setStedsnavnNN(name);
        p->setStedstypeEN("Capital");
        p->setLandsnavnEN(country);
        p->setEnXML(address(country + "/" + name + "/" + name));
        return p;
    }
    // The places the search finds, with an index made for them.
    void useList(platform::ObjectList places) {
        // The index is made from the delegate's own array after it is set, so both describe the
        // same list. The argument has been moved from by then and can't be used for it.
        d().setAllPlacesArray(std::move(places));
        d().setPlaceLetterIndex(tovo::test::letterIndexOf(d().allPlacesArray));
    }
    void type(const std::string& text) {
        // The text is set first and the delegate's handler is then called with the same text, so
        // the search box and the search agree.
        d().searchBar->setText(text);
        d().searchBarTextDidChange(*d().searchBar, text);
    }
    // Calls the delegate as the table would after a click, but without the table: no row becomes
    // selected, and no press or hit test is involved.
    void chooseResult(int row) { d().tableViewDidSelectRowAtIndexPath(*d().resultTable, {0, row}); }
    void chooseRecent(int row) {
        d().tableViewDidSelectRowAtIndexPath(*d().recentTableView, {0, row});
    }
    // A start of its own with these recent places stored, a search that finds the one place
    // and a click on it; the run is kept for what it holds and logged.
    std::unique_ptr<AppHarness> chooseAfterStart(const std::vector<aRecentObjectPtr>& stored,
                                                 const platform::ObjectPtr& place) {
        // The stored places must be in the file before launch(). With a single place in the list
        // and "b" as the search text, row 0 of the results is that place, so this serves only
        // names that "b" finds, such as Bergen and Berlin. The caller has to keep the returned
        // harness for as long as it uses the delegate or the log.
        auto run = std::make_unique<AppHarness>();
        run->storeRecents(stored);
        run->launch();
        auto& del = *run->delegate;
        del.setAllPlacesArray({place});
        del.setPlaceLetterIndex(tovo::test::letterIndexOf(del.allPlacesArray));
        del.searchBar->setText("b");
        del.doSearch();
        del.tableViewDidSelectRowAtIndexPath(*del.resultTable, {0, 0});
        return run;
    }
    // Copies the fields, so a list taken before an action can be compared with one taken after it.
    // The order in a record is name, county, commune, country, address, type; county comes before
    // commune, the reverse of the arguments of norway().
    std::vector<RecordFields> recents() {
        std::vector<RecordFields> out;
        for (const auto& r : d().recentArray) out.push_back(fieldsOf(*r));
        return out;
    }
    // The recent places as the defaults file holds them; none when nothing is stored.
    std::optional<std::vector<RecordFields>> stored() {
        // Opens the defaults file anew instead of asking the delegate, so it shows what was really
        // written. An empty stored list and no stored list are different results: deleting the
        // last place gives the first, not std::nullopt.
        auto list = unarchiveSavedList<aRecentObject>(
            platform::UserDefaults(app.defaultsPath()).objectForKey(kRecentPlacesKey));
        if (!list) return std::nullopt;
        std::vector<RecordFields> out;
        for (const auto& r : *list) out.push_back(fieldsOf(*r));
        return out;
    }
    std::shared_ptr<platform::TableViewCell> recentCell(int row) {
        return d().recentTableView->cellForRowAtIndexPath({0, row});
    }
    // Also false when the table has no cell for the row, so a false counts only where the row is
    // known to exist.
    bool hasStar(int row) {
        auto cell = recentCell(row);
        return cell && cell->contentView()->viewWithTag(tags::kRecentStar) != nullptr;
    }

    // Each test gets a new fixture object, and so its own port and harness.
    int port = tovo::test::closedLoopbackPort();
    AppHarness app;
};

TEST_F(TablesTest, TheRecentsBoxHoldsTheLastVisitedTable) {
    launch();
    auto box =
        std::dynamic_pointer_cast<platform::ImageView>(app.root()->viewWithTag(tags::kRecentsBox));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->frame(), RectMake(-27, 224, 346, 324));
    EXPECT_EQ(box->image(), platform::Image::imageNamed("recentBox.png"));
    EXPECT_TRUE(box->isHidden());
    EXPECT_TRUE(box->isUserInteractionEnabled());
    auto title = std::dynamic_pointer_cast<platform::Label>(box->subviews().at(0));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->frame(), RectMake(95, 40, 150, 30));
    EXPECT_EQ(title->text(), "Last visited");
    EXPECT_EQ(title->font(), platform::Font::boldSystemFontOfSize(16));
    EXPECT_EQ(title->textColor(), platform::Color::whiteColor());
    EXPECT_EQ(title->textAlignment(), platform::TextAlignment::Center);

    const auto& table = *d().recentTableView;
    EXPECT_EQ(table.superview(), box);
    EXPECT_EQ(box->subviews().size(), 2U);
    // The table's origin inside the box, added to the box's own, gives (37 - 27, 76 + 224) = (10,
    // 300) on the root view. The clicks in the last test are worked out from that point, so moving
    // either frame means changing them.
    EXPECT_EQ(table.frame(), RectMake(37, 76, 268, 203));
    EXPECT_EQ(table.backgroundColor(), platform::Color::clearColor());
    EXPECT_EQ(table.dataSource(), app.delegate.get());
    EXPECT_EQ(table.delegate(), app.delegate.get());
    EXPECT_EQ(table.numberOfRowsInSection(0), 0);
    // On the root view right in front of the grid, behind the header.
    const auto& views = app.root()->subviews();
    const auto at = std::find(views.begin(), views.end(), box);
    // Subviews are listed from back to front, so the neighbour before the box lies just behind it.
    // The check is fatal because that neighbour is read next.
    ASSERT_NE(at, views.begin());
    EXPECT_EQ(*(at - 1), d().gridView);
    EXPECT_EQ((*(at + 1))->tag(), tags::kHeader);
}

TEST_F(TablesTest, LastVisitedRowsAndTheFavouritesStar) {
    // Rows 0 and 1 share name, commune and country and differ in county, which shows whether the
    // star looks at the county. Row 2 is abroad and has its country as county; row 3 has a null
    // county.
    app.storeRecents({tovo::test::recent("Bergen", "Vestland", "Bergen", "Norway", "u1", "City"),
                      tovo::test::recent("Bergen", "Innlandet", "Bergen", "Norway", "u2", "Farm"),
                      tovo::test::recent("Berlin", "Germany", "", "Germany", "u3", "Capital"),
                      tovo::test::recent("Bergen", std::nullopt, "", "Norway", "u4", "Farm")});
    app.storeFavourites({tovo::test::favourite("Bergen", "Vestland", "Bergen", "u1")});
    launch();
    ASSERT_EQ(d().recentTableView->numberOfRowsInSection(0), 4);
    auto cell = recentCell(0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textLabel()->text(), "Bergen");
    EXPECT_EQ(cell->textLabel()->font(), platform::Font::boldSystemFontOfSize(13));
    EXPECT_EQ(cell->textLabel()->textColor(), platform::Color::darkGrayColor());
    EXPECT_EQ(cell->detailTextLabel()->text(), "City, Vestland");
    EXPECT_EQ(cell->detailTextLabel()->font(), platform::Font::systemFontOfSize(11));
    EXPECT_EQ(cell->detailTextLabel()->textColor(), platform::Color::lightGrayColor());
    EXPECT_EQ(cell->reuseIdentifier(), "SimpleTableIdentifier");
    EXPECT_EQ(cell->contentView()->backgroundColor(), platform::Color::clearColor());
    // The second line is the type, a comma and the county field, which for a place abroad holds
    // the country. A null county, as in row 3, is written out as "(null)" and the row still
    // appears.
    EXPECT_EQ(recentCell(2)->detailTextLabel()->text(), "Capital, Germany");
    EXPECT_EQ(recentCell(3)->detailTextLabel()->text(), "Farm, (null)");

    // The star: the favourite's name and county, not the same name in another county.
    const auto star = std::dynamic_pointer_cast<platform::ImageView>(
        cell->contentView()->viewWithTag(tags::kRecentStar));
    ASSERT_TRUE(star);
    // The star ends at 245 + 18 = 263, inside the table's width of 268.
    EXPECT_EQ(star->frame(), RectMake(245, 12, 18, 17));
    EXPECT_EQ(star->image(), platform::Image::imageNamed("fav2.png"));
    EXPECT_EQ((std::vector<bool>{hasStar(0), hasStar(1), hasStar(2), hasStar(3)}),
              (std::vector<bool>{true, false, false, false}));

    // Stars follow the favourite when the table reloads, the reused cells losing theirs; a
    // favourite with a null county stars nothing, not even a place with a null county.
    struct Case {
        FavoritePtr favourite;
        std::vector<bool> stars;
    };
    const std::vector<Case> cases = {
        {tovo::test::favourite("Bergen", "Innlandet", "Bergen", "u2"), {false, true, false, false}},
        {tovo::test::favourite("Berlin", "Germany", "", "u3"), {false, false, true, false}},
        {tovo::test::favourite("Bergen", std::nullopt, "", "u4"), {false, false, false, false}},
        {nullptr, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        // The array is changed behind the table's back, so the stars on screen follow only after
        // reloadData().
        d().favArray.clear();
        if (c.favourite) d().favArray.push_back(c.favourite);
        auto cells = [&] {
            // A set of cells, not a list by row: after a reload a reused cell may serve another
            // row, and only the fact that no new cell was made matters.
            std::set<platform::ViewPtr> all;
            for (int row = 0; row < 4; ++row) all.insert(recentCell(row));
            return all;
        };
        const auto before = cells();
        d().recentTableView->reloadData();
        EXPECT_EQ(cells(), before) << "the cells are reused";
        EXPECT_EQ((std::vector<bool>{hasStar(0), hasStar(1), hasStar(2), hasStar(3)}), c.stars);
        for (int row = 0; row < 4; ++row) {
            // hasStar() finds one star and stops, so a second one piled onto a reused cell would
            // go unnoticed. Counting the subviews catches it.
            size_t stars = 0;
            for (const auto& v : recentCell(row)->contentView()->subviews())
                stars += v->tag() == tags::kRecentStar ? 1 : 0;
            EXPECT_LE(stars, 1U) << "row " << row;
        }
    }
}

TEST_F(TablesTest, EveryCellRequestPutsFiveViewsToTheBack) {
    launch();
    useList({norway("Bergen", "Bergen", "Vestland")});
    // A reference to the live list, so each later look at it sees the current order.
    const auto& views = app.root()->subviews();
    auto header = app.root()->viewWithTag(tags::kHeader);
    auto background = app.root()->viewWithTag(tags::kBackground);
    const std::vector<platform::ViewPtr> back = {background, header, d().gridView, d().bannerView_,
                                                 d().resultTable};
    // The others keep their order behind those five.
    std::vector<platform::ViewPtr> others;
    // Taken before any cell is asked for. These views must keep this order among themselves when
    // the five go behind them.
    for (const auto& v : views) {
        if (std::find(back.begin(), back.end(), v) == back.end()) others.push_back(v);
    }
    ASSERT_GE(others.size(), 5U);

    auto expectRestacked = [&](const char* what) {
        // Equal sizes are needed before the ranges are compared, since the second comparison
        // starts at index 5 and runs for as many views as were noted in others.
        ASSERT_EQ(views.size(), back.size() + others.size()) << what;
        EXPECT_TRUE(std::equal(back.begin(), back.end(), views.begin())) << what;
        EXPECT_TRUE(std::equal(others.begin(), others.end(), views.begin() + 5)) << what;
    };
    // "berg" finds Bergen, so the result table asks for a cell and the restacking happens.
    type("berg");
    expectRestacked("a result cell");
    // Put the banner in front again, as a new ad does, and ask the other table for a cell.
    d().requestAd();
    // Makes sure the order is really disturbed. Otherwise the last check would pass even if the
    // "Last visited" table restacked nothing.
    ASSERT_EQ(views.back(), d().bannerView_);
    d().recentArray = {tovo::test::recent("Oslo", "Oslo", "Oslo", "Norway", "u", "City")};
    // The banner is read from the delegate again, so the comparison uses whichever view it holds
    // after the ad request.
    const std::vector<platform::ViewPtr> newBack = {background, header, d().gridView,
                                                    d().bannerView_, d().resultTable};
    d().recentTableView->reloadData();
    EXPECT_TRUE(std::equal(newBack.begin(), newBack.end(), views.begin()));
}

TEST_F(TablesTest, TheFirstResultChosen) {
    launch();
    // Both names match "berg", and the test picks the second, so a delegate that ignored the row
    // would be caught.
    useList({norway("Bergen", "Bergen", "Vestland"), norway("Berger", "Drammen", "Buskerud")});
    d().searchBar->becomeFirstResponder();
    type("berg");
    // Set by hand so that "norm" afterwards is a change made by the choice.
    d().jsonMode = "lookup";
    // Counted before the log is cleared. It shows that banner requests were already logged
    // earlier, so the single one expected at the end belongs to the choice.
    const size_t banners = app.log.count("Banner view send request");
    app.log.clear();
    chooseResult(1);

    EXPECT_EQ(d().currentPlace, "Berger");
    EXPECT_EQ(d().currentCommune, "Drammen");
    EXPECT_EQ(d().currentCounty, "Buskerud");
    EXPECT_EQ(d().currentCountry, "Norway");
    EXPECT_EQ(d().currentXMLString, address("Norway/Buskerud/Drammen/Berger"));
    EXPECT_EQ(d().searchBar->text(), "Berger");
    const RecordFields berger = {
        "Berger", "Buskerud", "Drammen", "Norway", address("Norway/Buskerud/Drammen/Berger"),
        "City"};
    // The same record is expected in memory and in the file, so the place is saved as part of
    // choosing it, not later.
    EXPECT_EQ(recents(), std::vector<RecordFields>{berger});
    EXPECT_EQ(stored(), std::vector<RecordFields>{berger});
    EXPECT_EQ(d().recentTableView->numberOfRowsInSection(0), 1);
    EXPECT_TRUE(d().resultTable->isHidden());
    EXPECT_FALSE(d().searchBar->isFirstResponder());
    EXPECT_EQ(d().jsonMode, "norm");
    EXPECT_EQ(d().resultTable->indexPathForSelectedRow(), std::nullopt)
        << "the delegate itself selects nothing";
    // Every line in its order; the forecast request and the new ad come last.
    const std::vector<std::string> order = {
        "ENXMLLLLLLL: " + address("Norway/Buskerud/Drammen/Berger"),
        "recentarray count: 0",
        "added to recents: 1",
        "did complete press",
        "Save recent",
        "Synced",
        "Completed IFs",
        "almost done with getForecast",
        "GETTHEFORECAST BEFORE ENC -> " + address("Norway/Buskerud/Drammen/Berger"),
        "Banner view send request"};
    // Starting at -1 makes the first search begin at index 0. Each later search begins one past
    // the line found before, so a line that appears only too early fails.
    long at = -1;
    for (const auto& line : order) {
        const long next = app.log.indexOf(line, static_cast<size_t>(at + 1));
        EXPECT_GT(next, at) << line;
        // When a line isn't found after the last one, the position stays where it was and the
        // remaining lines are still checked from there.
        at = std::max(at, next);
    }
    // This line is logged when the chosen place is already among the recent ones, as the next test
    // expects; here the list was empty.
    EXPECT_FALSE(app.log.contains("RECENT CRASH IMMINENT?"));
    EXPECT_EQ(app.log.count("Banner view send request"), 1U);
    EXPECT_GT(banners, 0U);
}

TEST_F(TablesTest, AChosenPlaceAlreadyRecentMovesToTheFront) {
    struct Case {
        const char* what;
        platform::ObjectPtr place;
        // Used twice: its first four fields build the older entry, and the whole record is what
        // must stand first afterwards.
        RecordFields chosen;
    };
    const std::vector<Case> cases = {
        {"in Norway",
         norway("Bergen", "Bergen", "Vestland"),
         {"Bergen", "Vestland", "Bergen", "Norway", address("Norway/Vestland/Bergen/Bergen"),
          "City"}},
        {"abroad",
         abroad("Berlin", "Germany"),
         {"Berlin", "Germany", "", "Germany", address("Germany/Berlin/Berlin"), "Capital"}},
    };
    for (const Case& c : cases) {
        // The older entry stands in the middle and has another address and type, so name, county,
        // commune and country alone decide the match. Oslo, old Bergen, Paris becomes new Bergen,
        // Oslo, Paris: three entries, with the other two in their old order.
        const auto run = chooseAfterStart(
            {tovo::test::recent("Oslo", "Oslo", "Oslo", "Norway", "u1", "City"),
             tovo::test::recent(c.chosen[0], c.chosen[1], c.chosen[2], c.chosen[3], "old", "Old"),
             tovo::test::recent("Paris", "France", "", "France", "u3", "Capital")},
            c.place);
        const auto& del = *run->delegate;
        std::vector<RecordFields> now;
        for (const auto& r : del.recentArray) now.push_back(fieldsOf(*r));
        ASSERT_EQ(now.size(), 3U) << c.what;
        EXPECT_EQ(now[0], c.chosen) << c.what << ": the new record, first";
        EXPECT_EQ(*now[1][0], "Oslo") << c.what;
        EXPECT_EQ(*now[2][0], "Paris") << c.what;
        EXPECT_TRUE(run->log.contains("RECENT CRASH IMMINENT?")) << c.what;
    }
}

TEST_F(TablesTest, ARecentPlaceWithANullFieldIsNeverTakenForTheChosenOne) {
    using platform::Text;
    const Text none = std::nullopt;
    // Bergen with one field null, each in turn; the new Bergen goes in front of it.
    const std::vector<RecordFields> stored = {
        {"Bergen", none, "Bergen", "Norway", "u", "City"},
        {"Bergen", "Vestland", "Bergen", none, "u", "City"},
        {"Bergen", "Vestland", none, "Norway", "u", "City"},
    };
    for (const RecordFields& s : stored) {
        const auto run = chooseAfterStart({tovo::test::recent(s[0], s[1], s[2], s[3], s[4], s[5])},
                                          norway("Bergen", "Bergen", "Vestland"));
        const auto& del = *run->delegate;
        // Two entries mean that the old one was not matched and taken out. It must stay second
        // with its null field unchanged.
        ASSERT_EQ(del.recentArray.size(), 2U);
        EXPECT_EQ(fieldsOf(*del.recentArray[1]), s);
        EXPECT_EQ(del.recentArray[0]->countyName(), "Vestland");
    }
    // Not even when the chosen place lacks the same field.
    auto countyless = norway("Bergen", "Bergen", "Vestland");
    // The address was already built with Vestland in it, so only the county field becomes null.
    countyless->setFylke(none);
    const auto run = chooseAfterStart(
        {tovo::test::recent("Bergen", none, "Bergen", "Norway", "u", "City")}, countyless);
    const auto& del = *run->delegate;
    ASSERT_EQ(del.recentArray.size(), 2U);
    EXPECT_EQ(del.recentArray[0]->countyName(), none);
    // Both entries now lack a county, so the address "u" tells the old one from the new.
    EXPECT_EQ(del.recentArray[1]->xmlurl(), "u");
}

TEST_F(TablesTest, ALastVisitedRowChangesNeitherOrderNorStorage) {
    app.storeRecents({tovo::test::recent("Oslo", "Oslo", "Oslo", "Norway",
                                         address("Norway/Oslo/Oslo/Oslo"), "City"),
                      tovo::test::recent("Berlin", "Germany", "", "Germany",
                                         address("Germany/Berlin/Berlin"), "Capital")});
    launch();
    const auto before = recents();
    // The raw bytes of the file, compared again at the end, show a changed save even where the
    // list itself would read the same.
    const auto file = platform::dataWithContentsOfFile(app.defaultsPath());
    // Choosing a result replaces this text with the place's name; choosing a recent place must
    // leave it.
    d().searchBar->setText("typed");
    d().jsonMode = "lookup";
    app.log.clear();
    // Row 1, not row 0, because a move to the front could not be seen with the first row.
    chooseRecent(1);
    EXPECT_EQ(d().currentPlace, "Berlin");
    EXPECT_EQ(d().currentCounty, "Germany");
    EXPECT_EQ(d().currentCountry, "Germany");
    EXPECT_EQ(d().currentCommune, "");
    EXPECT_EQ(d().currentXMLString, address("Germany/Berlin/Berlin"));
    EXPECT_EQ(d().jsonMode, "norm");
    EXPECT_TRUE(
        app.log.contains("GETTHEFORECAST BEFORE ENC -> " + address("Germany/Berlin/Berlin")));
    EXPECT_TRUE(app.log.contains("Banner view send request"));
    EXPECT_FALSE(app.log.contains("Save recent"));
    EXPECT_EQ(recents(), before);
    EXPECT_EQ(platform::dataWithContentsOfFile(app.defaultsPath()), file);
    EXPECT_EQ(d().searchBar->text(), "typed");
    EXPECT_TRUE(d().resultTable->isHidden());
}

TEST_F(TablesTest, ThePlaceholderRowRequestsNothing) {
    launch();
    useList({norway("Bergen", "Bergen", "Vestland")});
    // Choosing a real result takes the keyboard away, so the box must have it first for the later
    // check to mean something.
    d().searchBar->becomeFirstResponder();
    // No place matches, so row 0 is the placeholder and not a place.
    type("zzyzx");
    ASSERT_EQ(d().jsonMode, "lookup");
    const auto place = d().currentPlace;
    app.log.clear();
    chooseResult(0);
    EXPECT_EQ(d().jsonMode, "norm");
    EXPECT_TRUE(d().resultTable->isHidden());
    EXPECT_TRUE(d().searchBar->isFirstResponder()) << "the keyboard stays";
    EXPECT_EQ(app.log.count("Do Nothing"), 2U);
    EXPECT_FALSE(app.log.contains("getTheForeCast"));
    EXPECT_FALSE(app.log.contains("Save recent"));
    // Even this row leads to a new ad request, although no forecast is asked for and nothing is
    // saved.
    EXPECT_TRUE(app.log.contains("Banner view send request"));
    EXPECT_EQ(d().currentPlace, place);
    EXPECT_TRUE(d().recentArray.empty());
    EXPECT_EQ(d().searchBar->text(), "zzyzx");
}

TEST_F(TablesTest, DeletingTheLastRecentPlaceAndTheNextStart) {
    app.storeRecents({tovo::test::recent("Oslo", "Oslo", "Oslo", "Norway", "u", "City")});
    launch();
    ASSERT_EQ(d().recentTableView->numberOfRowsInSection(0), 1);
    // A commit from the result table changes nothing.
    d().tableViewCommitEditingStyleForRowAtIndexPath(
        *d().resultTable, platform::TableViewCellEditingStyle::Delete, {0, 0});
    EXPECT_EQ(d().recentArray.size(), 1U);
    EXPECT_FALSE(app.log.contains("Save recent"));

    d().tableViewCommitEditingStyleForRowAtIndexPath(
        *d().recentTableView, platform::TableViewCellEditingStyle::Delete, {0, 0});
    EXPECT_TRUE(d().recentArray.empty());
    // An empty list is stored in place of the old one. Without that write the deleted place would
    // be back at the next start.
    EXPECT_EQ(stored(), std::vector<RecordFields>{});
    EXPECT_EQ(d().recentTableView->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(d().recentTableView->visibleRows().empty());
    EXPECT_TRUE(app.log.contains("Synced"));

    // The next start reads the file this one wrote.
    const auto file = platform::dataWithContentsOfFile(app.defaultsPath());
    ASSERT_TRUE(file);
    // A second harness given the same bytes plays the next start. It reports no favourites either,
    // since none were stored in the first run.
    AppHarness next;
    next.storeDefaultsFile(*file);
    next.launch();
    EXPECT_TRUE(next.log.contains("no Recents"));
    EXPECT_TRUE(next.log.contains("NO FAVES"));
}

TEST_F(TablesTest, ClicksAndASwipeOnTheScreen) {
    app.storeRecents({tovo::test::recent("Oslo", "Oslo", "Oslo", "Norway", "u1", "City"),
                      tovo::test::recent("Paris", "France", "", "France", "u2", "Capital")});
    launch();
    useList({norway("Bergen", "Bergen", "Vestland"), norway("Berger", "Drammen", "Buskerud")});
    // The boxes show once a forecast has been laid out.
    app.root()->viewWithTag(tags::kRecentsBox)->setHidden(false);
    platform::InputRouter router(app.window);
    type("berg");
    // Row 0 of the result table: 22 points into (280, 65).
    router.press({370, 87});
    router.release({370, 87});
    EXPECT_EQ(d().currentPlace, "Bergen");
    // The choice puts Bergen in front of Oslo and Paris, which moves Paris from row 1 to row 2.
    // The swipe below counts on that.
    ASSERT_EQ(d().recentArray.size(), 3U);
    EXPECT_EQ(d().recentArray[0]->placeName(), "Bergen");

    // Row 2 of "Last visited" (Paris) at (10, 300) + (0, 88): a leftward drag, then Delete.
    const double y = 300 + 88 + 22;
    router.press({240, y});
    // Ten steps of 8 points take the finger from 240 to 160 in a tenth of a second, at a constant
    // height so that the drag stays sideways.
    for (int i = 1; i <= 10; ++i) {
        app.advance(0.01);
        router.move({240.0 - 8 * i, y});
    }
    router.release({160, y});
    auto button = recentCell(2)->deleteConfirmationButton();
    ASSERT_TRUE(button);
    // The router takes points of the window, and converting to a null view gives those. The
    // button's place depends on the swiped cell, so it is asked for, not written down.
    const platform::Point centre =
        button->convertPointToView({button->bounds().size.width / 2, 15}, nullptr);
    router.press(centre);
    router.release(centre);
    ASSERT_EQ(d().recentArray.size(), 2U);
    EXPECT_EQ(d().recentArray[1]->placeName(), "Oslo");
    EXPECT_EQ(stored()->size(), 2U);
    EXPECT_EQ(d().currentPlace, "Bergen") << "the swipe and the delete chose nothing";

    // A click on a "Last visited" row chooses it, and it stays selected.
    router.press({100, 300 + 44 + 22});
    router.release({100, 300 + 44 + 22});
    EXPECT_EQ(d().currentPlace, "Oslo");
    // Here the table handled the click itself, so the row is selected, unlike after a direct call
    // to the delegate.
    EXPECT_EQ(d().recentTableView->indexPathForSelectedRow(), (IndexPath{0, 1}));
    EXPECT_TRUE(recentCell(1)->isSelected());
}

}  // namespace
