// Table views: only the rows in view are asked for and shown, cells are reused by identifier
// within their own table, scrolling, selection by a click, swipe-to-delete with a drag and a
// click, and what the rows look like.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ImageView.h"
#include "platform/InputRouter.h"
#include "platform/RunLoop.h"
#include "platform/TableView.h"
#include "platform/Window.h"
#include "support/RenderSupport.h"

using platform::IndexPath;
using platform::InputRouter;
using platform::Point;
using platform::RectMake;
using platform::RunLoop;
using platform::TableView;
using platform::TableViewCell;
using platform::TableViewCellStyle;

namespace {

// Rows "Row 0" … with subtitle cells of one identifier; records what the table asked and
// what the user did.
class Rows : public platform::TableViewDataSource, public platform::TableViewDelegate {
  public:
    explicit Rows(int count, std::string identifier = "cell")
        : count(count), identifier(std::move(identifier)) {}

    int tableViewNumberOfRowsInSection(TableView& /*t*/, int /*section*/) override { return count; }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& t,
                                                                  const IndexPath& p) override {
        asked.push_back(p.row);
        auto cell = t.dequeueReusableCellWithIdentifier(identifier);
        if (!cell) {
            cell = TableViewCell::make(TableViewCellStyle::Subtitle, identifier);
            made.push_back(cell);
        }
        cell->textLabel()->setText("Row " + std::to_string(p.row));
        cell->detailTextLabel()->setText("detail");
        return cell;
    }
    bool tableViewCanEditRowAtIndexPath(TableView& /*t*/, const IndexPath& /*p*/) override {
        return editable;
    }
    void tableViewCommitEditingStyleForRowAtIndexPath(TableView& /*t*/,
                                                      platform::TableViewCellEditingStyle style,
                                                      const IndexPath& p) override {
        committed.push_back(p.row);
        lastStyle = style;
    }
    void tableViewDidSelectRowAtIndexPath(TableView& /*t*/, const IndexPath& p) override {
        selected.push_back(p.row);
    }

    int count;
    std::string identifier;
    bool editable = true;
    std::vector<int> asked;
    std::vector<int> selected;
    std::vector<int> committed;
    platform::TableViewCellEditingStyle lastStyle = platform::TableViewCellEditingStyle::None;
    std::vector<std::shared_ptr<TableViewCell>> made;
};

// A 200 × 300 table at (100, 100) in a window: rows 0 to 6 are in view at the top.
class TableViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RunLoop::main().setClock(std::make_shared<platform::VirtualClock>());
        window = platform::Window::make();
        table = TableView::make(RectMake(100, 100, 200, 300));
        window->addSubview(table);
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        table->reloadData();
        router = InputRouter(window);
    }
    void TearDown() override {
        RunLoop::main().cancelPreviousPerformRequestsWithTarget(table.get());
    }

    // Window point of the middle of a row in view at the table's current offset.
    Point rowPoint(int row, double x = 150) const {
        return {x, 100 + row * 44.0 + 22 - table->contentOffset().y};
    }
    void click(Point p) {
        router.press(p);
        RunLoop::main().advance(0.05);
        router.release(p);
    }
    // A drag from `from` to `to` in window points, in ten moves 10 ms apart, still held.
    void dragHeld(Point from, Point to) {
        router.press(from);
        for (int i = 1; i <= 10; ++i) {
            RunLoop::main().advance(0.01);
            router.move({from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10});
        }
    }
    void drag(Point from, Point to) {
        dragHeld(from, to);
        router.release(to);
    }
    std::vector<int> shownRows() const {
        std::vector<int> out;
        for (const auto& v : table->subviews()) {
            auto cell = std::dynamic_pointer_cast<TableViewCell>(v);
            if (cell) out.push_back(static_cast<int>(cell->frame().origin.y / 44));
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    Rows rows{100};
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<TableView> table;
    InputRouter router{nullptr};
};

const std::vector<int> kFirstSeven = {0, 1, 2, 3, 4, 5, 6};

TEST_F(TableViewTest, OnlyTheRowsInViewAreAskedForAndShown) {
    EXPECT_EQ(rows.asked, kFirstSeven);
    EXPECT_EQ(shownRows(), kFirstSeven);
    EXPECT_EQ(table->visibleRows(), kFirstSeven);
    EXPECT_EQ(table->contentSize().height, 100 * 44);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 3})->frame(), RectMake(0, 132, 200, 44));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 7}), nullptr);
    EXPECT_EQ(table->numberOfRowsInSection(0), 100);
    EXPECT_EQ(table->numberOfRowsInSection(1), 0);

    // A taller table shows the rows that now fit and asks only for those.
    rows.asked.clear();
    table->setFrame(RectMake(100, 100, 200, 400));
    EXPECT_EQ(rows.asked, (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(shownRows().back(), 9);
}

TEST_F(TableViewTest, ScrolledOutCellsAreReusedForTheRowsComingIn) {
    const auto row0 = table->cellForRowAtIndexPath({0, 0});
    const auto row1 = table->cellForRowAtIndexPath({0, 1});
    rows.asked.clear();
    router.wheel({150, 200}, {0, 100});
    EXPECT_EQ(table->contentOffset().y, 100);
    // 100 to 400: rows 2 to 9.
    EXPECT_EQ(rows.asked, (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(shownRows(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(rows.made.size(), 8U) << "two of the three new rows got the cells that left";
    const auto row7 = table->cellForRowAtIndexPath({0, 7});
    const auto row8 = table->cellForRowAtIndexPath({0, 8});
    EXPECT_TRUE((row7 == row0 && row8 == row1) || (row7 == row1 && row8 == row0));
    EXPECT_EQ(row7->textLabel()->text(), "Row 7");
    EXPECT_EQ(row0->superview(), table);
}

TEST_F(TableViewTest, EachTableReusesOnlyItsOwnCellsOfTheSameIdentifier) {
    Rows others(100);
    auto other = TableView::make(RectMake(400, 100, 200, 300));
    window->addSubview(other);
    other->setDataSource(&others);
    other->reloadData();
    Rows strangers(100, "other kind");
    auto third = TableView::make(RectMake(600, 100, 200, 300));
    third->setDataSource(&strangers);
    third->reloadData();

    // Every cell of the first table is put aside at a reload; the others cannot have them.
    rows.count = 0;
    table->reloadData();
    EXPECT_EQ(other->dequeueReusableCellWithIdentifier("cell"), nullptr);
    EXPECT_EQ(third->dequeueReusableCellWithIdentifier("cell"), nullptr);
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("other kind"), nullptr);
    std::vector<std::shared_ptr<TableViewCell>> back;
    while (auto c = table->dequeueReusableCellWithIdentifier("cell")) back.push_back(c);
    EXPECT_EQ(back.size(), 7U);
    for (const auto& c : back) {
        EXPECT_NE(std::find(rows.made.begin(), rows.made.end(), c), rows.made.end());
        EXPECT_EQ(c->superview(), nullptr);
    }
    // A cell made without an identifier is never offered again.
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier(""), nullptr);
}

TEST_F(TableViewTest, ReloadAsksAgainAndKeepsTheOffsetWithinTheRows) {
    table->setContentOffset({0, 2000});
    rows.count = 10;
    rows.asked.clear();
    table->reloadData();
    // 10 rows of 440 points in a 300-point table: the offset comes back to 140.
    EXPECT_EQ(table->contentOffset().y, 140);
    EXPECT_EQ(rows.asked, (std::vector<int>{3, 4, 5, 6, 7, 8, 9}));
    rows.count = 0;
    table->reloadData();
    EXPECT_TRUE(table->subviews().empty());
    EXPECT_EQ(table->contentOffset().y, 0);
}

TEST_F(TableViewTest, DraggingScrollsWithTheScrollViewsDecelerationAndBounce) {
    // A quick upward drag throws the content on after the release.
    drag(rowPoint(5), rowPoint(1));
    const double released = table->contentOffset().y;
    EXPECT_NEAR(released, 176, 12);
    EXPECT_TRUE(table->isDecelerating());
    RunLoop::main().advance(3);
    EXPECT_FALSE(table->isDecelerating());
    EXPECT_GT(table->contentOffset().y, released + 50);
    EXPECT_TRUE(rows.selected.empty()) << "a drag selects nothing";
    EXPECT_EQ(table->visibleRows().front(), static_cast<int>(table->contentOffset().y / 44));

    // Past the top the content follows at half speed and springs back.
    table->setContentOffset({0, 0});
    dragHeld(rowPoint(1), {150, rowPoint(1).y + 100});
    EXPECT_LT(table->contentOffset().y, -30);
    EXPECT_GT(table->contentOffset().y, -60);
    router.release({150, rowPoint(1).y});
    RunLoop::main().advance(2);
    EXPECT_EQ(table->contentOffset().y, 0);
}

TEST_F(TableViewTest, FewRowsStillBounce) {
    rows.count = 2;
    table->reloadData();
    dragHeld(rowPoint(0), {150, rowPoint(0).y + 60});
    EXPECT_LT(table->contentOffset().y, 0);
    router.release({150, 200});
    RunLoop::main().advance(2);
    EXPECT_EQ(table->contentOffset().y, 0);
}

TEST_F(TableViewTest, AClickSelectsTheRowWhichStaysSelected) {
    router.press(rowPoint(3));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 3})->isHighlighted());
    router.release(rowPoint(3));
    EXPECT_EQ(rows.selected, (std::vector<int>{3}));
    const auto cell = table->cellForRowAtIndexPath({0, 3});
    EXPECT_TRUE(cell->isSelected());
    EXPECT_FALSE(cell->isHighlighted());
    EXPECT_TRUE(cell->textLabel()->isHighlighted());
    EXPECT_TRUE(cell->detailTextLabel()->isHighlighted());
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 3}));

    // Another click moves the selection; scrolling the row out and back keeps it.
    click(rowPoint(5));
    EXPECT_EQ(rows.selected, (std::vector<int>{3, 5}));
    EXPECT_FALSE(cell->isSelected());
    table->setContentOffset({0, 1000});
    table->setContentOffset({0, 0});
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 5})->isSelected());
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 3})->isSelected());

    // A reload ends the selection.
    table->reloadData();
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 5})->isSelected());
}

TEST_F(TableViewTest, ClicksThatSelectNothing) {
    // Released over another row.
    router.press(rowPoint(1));
    router.move({150, rowPoint(1).y + 5});
    router.release({150, rowPoint(2).y});
    // Below the last row of a short list.
    rows.count = 3;
    table->reloadData();
    click(rowPoint(5));
    // A hidden table takes no clicks.
    table->setHidden(true);
    click(rowPoint(0));
    table->setHidden(false);
    // On coasting content a click only stops it.
    rows.count = 100;
    table->reloadData();
    drag(rowPoint(6), rowPoint(1));
    ASSERT_TRUE(table->isDecelerating());
    click({150, 250});
    EXPECT_FALSE(table->isDecelerating());
    EXPECT_TRUE(rows.selected.empty());
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
}

TEST_F(TableViewTest, ALeftwardDragOffersDeleteAndAClickOnItCommits) {
    drag(rowPoint(2, 250), rowPoint(2, 180));
    EXPECT_EQ(table->indexPathForDeleteConfirmation(), (IndexPath{0, 2}));
    EXPECT_EQ(table->contentOffset().y, 0) << "the swipe scrolls nothing";
    EXPECT_TRUE(rows.selected.empty());
    const auto cell = table->cellForRowAtIndexPath({0, 2});
    const auto button = cell->deleteConfirmationButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->title(), "Delete");
    // At the row's right end; the content view makes room for it.
    EXPECT_EQ(button->frame().origin.x + button->frame().size.width, 192);
    EXPECT_LE(cell->contentView()->frame().size.width, button->frame().origin.x);

    const platform::Rect r = button->frame();
    click({100 + r.midX(), 100 + 88 + r.midY()});
    EXPECT_EQ(rows.committed, (std::vector<int>{2}));
    EXPECT_EQ(rows.lastStyle, platform::TableViewCellEditingStyle::Delete);
    EXPECT_EQ(table->indexPathForDeleteConfirmation(), std::nullopt);
    EXPECT_EQ(cell->deleteConfirmationButton(), nullptr);
    EXPECT_EQ(cell->contentView()->frame().size.width, 200);
    EXPECT_TRUE(rows.selected.empty());
}

TEST_F(TableViewTest, TheDeleteButtonGoesAtAClickElsewhereOrADragBack) {
    auto outside = platform::View::make(RectMake(600, 600, 50, 50));
    window->addSubview(outside);
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const std::vector<Case> cases = {
        {"a click on the same row", [&] { click(rowPoint(2, 120)); }},
        {"a click on another row", [&] { click(rowPoint(4)); }},
        {"a click outside the table",
         [&] {
             click({620, 620});
         }},
        {"a drag back", [&] { drag(rowPoint(2, 150), rowPoint(2, 220)); }},
        {"a vertical drag", [&] { drag(rowPoint(3), rowPoint(1)); }},
    };
    for (const Case& c : cases) {
        table->setContentOffset({0, 0});
        drag(rowPoint(2, 250), rowPoint(2, 180));
        ASSERT_EQ(table->indexPathForDeleteConfirmation(), (IndexPath{0, 2})) << c.what;
        c.act();
        EXPECT_EQ(table->indexPathForDeleteConfirmation(), std::nullopt) << c.what;
        EXPECT_EQ(table->cellForRowAtIndexPath({0, 2})
                      ? table->cellForRowAtIndexPath({0, 2})->deleteConfirmationButton()
                      : nullptr,
                  nullptr)
            << c.what;
    }
    EXPECT_TRUE(rows.committed.empty());
    EXPECT_TRUE(rows.selected.empty()) << "clicks that end the offer select nothing";
    // Once it is gone a click selects again.
    RunLoop::main().advance(3);
    table->setContentOffset({0, 0});
    click(rowPoint(4));
    EXPECT_EQ(rows.selected, (std::vector<int>{4}));
}

TEST_F(TableViewTest, RowsThatCannotBeEditedOfferNothing) {
    rows.editable = false;
    drag(rowPoint(2, 250), rowPoint(2, 150));
    EXPECT_EQ(table->indexPathForDeleteConfirmation(), std::nullopt);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 2})->deleteConfirmationButton(), nullptr);
    EXPECT_TRUE(rows.selected.empty());
}

TEST_F(TableViewTest, AGoneDataSourceIsNoLongerAsked) {
    auto gone = std::make_unique<Rows>(5);
    auto t = TableView::make(RectMake(0, 0, 200, 300));
    t->setDataSource(gone.get());
    t->reloadData();
    EXPECT_EQ(t->visibleRows().size(), 5U);
    gone.reset();
    EXPECT_EQ(t->dataSource(), nullptr);
    t->reloadData();
    EXPECT_TRUE(t->visibleRows().empty());
    EXPECT_EQ(t->numberOfRowsInSection(0), 0);
}

TEST(TableViewCell, ContentViewHoldsExtraViewsAndTheLabelsStandInIt) {
    auto cell = TableViewCell::make(TableViewCellStyle::Subtitle, "id");
    auto star = platform::ImageView::make(RectMake(245, 12, 18, 17));
    star->setTag(1001);
    cell->contentView()->addSubview(star);
    EXPECT_EQ(cell->contentView()->viewWithTag(1001), star);
    EXPECT_EQ(cell->textLabel()->superview(), cell->contentView());
    EXPECT_EQ(cell->detailTextLabel()->superview(), cell->contentView());
    EXPECT_EQ(cell->reuseIdentifier(), "id");
    // Main text over the smaller detail line, both inside the row's 44 points.
    cell->textLabel()->setFont(platform::Font::boldSystemFontOfSize(13));
    cell->detailTextLabel()->setFont(platform::Font::systemFontOfSize(11));
    cell->setFrame(RectMake(0, 0, 268, 44));
    const auto main = cell->textLabel()->frame();
    const auto detail = cell->detailTextLabel()->frame();
    EXPECT_GE(main.minY(), 0);
    EXPECT_LE(main.maxY(), detail.minY());
    EXPECT_LE(detail.maxY(), 44);
    EXPECT_LT(detail.size.height, main.size.height);
    EXPECT_EQ(TableViewCell::make(TableViewCellStyle::Default, "id")->detailTextLabel(), nullptr);
}

// How rows look: white rows with their texts on a white table, the selection in blue with
// white texts, rows on a clear table over what lies behind, nothing outside the table, and
// the red "Delete" button.
class TableDrawTest : public TableViewTest {
  protected:
    QImage shot() { return tovo::test::draw(*window); }
    // The share of pixels in the row's left part (where its texts stand) that are near `c`.
    double shareNear(const QImage& img, int row, QColor c) {
        int n = 0, all = 0;
        for (int y = 100 + row * 44 + 2; y < 100 + row * 44 + 40; ++y) {
            for (int x = 102; x < 160; ++x, ++all) n += tovo::test::near(img.pixelColor(x, y), c);
        }
        return static_cast<double>(n) / all;
    }
};

TEST_F(TableDrawTest, RowsSelectionClearBackgroundClippingAndDeleteButton) {
    window->setBackgroundColor(platform::Color::blackColor());
    QImage img = shot();
    EXPECT_GT(shareNear(img, 1, Qt::white), 0.6);
    EXPECT_GT(shareNear(img, 1, Qt::black), 0.01) << "the row's text is drawn";
    EXPECT_TRUE(tovo::test::near(img.pixelColor(250, 100 + 44 + 43), QColor(224, 224, 224), 12))
        << "a separator under the row";
    EXPECT_TRUE(tovo::test::near(img.pixelColor(150, 405), Qt::black)) << "clipped to the table";

    click(rowPoint(1));
    img = shot();
    const QColor selected = img.pixelColor(250, 100 + 44 + 20);
    EXPECT_GT(selected.blue(), 180);
    EXPECT_LT(selected.red(), 60);
    EXPECT_GT(shareNear(img, 1, Qt::white), 0.01) << "white texts on the selection";

    drag(rowPoint(3, 250), rowPoint(3, 180));
    img = shot();
    const QColor red = img.pixelColor(100 + 192 - 5, 100 + 3 * 44 + 22);
    EXPECT_GT(red.red(), 150);
    EXPECT_LT(red.green(), 90);

    table->setBackgroundColor(platform::Color::clearColor());
    table->reloadData();
    img = shot();
    EXPECT_GT(shareNear(img, 1, Qt::black), 0.6) << "rows of a clear table show what is behind";
}

}  // namespace
