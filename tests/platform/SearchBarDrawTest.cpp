// How the search bar draws: its bar behind a white field with the text, the clear button
// while there is text, and the caret only while the field holds the focus and is lit.
#include <gtest/gtest.h>

#include "platform/SearchBar.h"
#include "platform/Window.h"
#include "support/RenderSupport.h"

using platform::RectMake;
using platform::SearchBar;
using tovo::test::draw;
using tovo::test::inkBounds;
using tovo::test::near;

namespace {

// A red window around the bar, so that any spot nobody paints shows up as red. The pictures are
// taken at moments of a virtual clock, which keeps the blinking caret predictable.
class SearchBarDrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::RunLoop::main().setClock(clock);
        window->setBackgroundColor(platform::Color::redColor());
        window->addSubview(bar);
    }
    // The field's rectangle in window pixels, shrunk by `inset`.
    QRect fieldArea(platform::Rect r, int inset = 0) const {
        // Converting to no view gives window coordinates, which are pixels in these pictures. The
        // inset is taken off on all four sides, hence twice from the width and the height.
        const platform::Point o = bar->searchField()->convertPointToView(r.origin, nullptr);
        return QRect(static_cast<int>(o.x) + inset, static_cast<int>(o.y) + inset,
                     static_cast<int>(r.size.width) - 2 * inset,
                     static_cast<int>(r.size.height) - 2 * inset);
    }

    std::shared_ptr<platform::VirtualClock> clock = std::make_shared<platform::VirtualClock>();
    std::shared_ptr<platform::Window> window = platform::Window::make(RectMake(0, 0, 300, 60));
    std::shared_ptr<SearchBar> bar = SearchBar::make(RectMake(20, 10, 250, 40));
};

TEST_F(SearchBarDrawTest, BarAroundAWhiteFieldAndNothingOnceTheBarIsRemoved) {
    QImage img = draw(*window);
    EXPECT_FALSE(near(img.pixelColor(22, 12), Qt::red)) << "the bar paints its corner";
    EXPECT_TRUE(near(img.pixelColor(20 + 125, 10 + 20), Qt::white)) << "the empty field";

    // The bar's background is its first subview. Removing it leaves the field, which paints its
    // own white.
    bar->subviews().front()->removeFromSuperview();
    img = draw(*window);
    EXPECT_TRUE(near(img.pixelColor(22, 12), Qt::red)) << "what is behind shows around the field";
    EXPECT_TRUE(near(img.pixelColor(20 + 125, 10 + 20), Qt::white));
}

TEST_F(SearchBarDrawTest, TextAndClearButtonShowWhileThereIsText) {
    auto& field = *bar->searchField();
    // Around the button's centre, inside the field's rounded end.
    const double right = field.bounds().size.width;
    const QRect clearArea = fieldArea(RectMake(right - 20, 7, 12, 14));
    // With white as the paper, an empty result means that nothing at all is drawn where the button
    // will be.
    EXPECT_TRUE(inkBounds(draw(*window), clearArea, Qt::white).isEmpty());

    bar->setText("Tromsø");
    const QImage img = draw(*window);
    EXPECT_FALSE(inkBounds(img, clearArea, Qt::white).isEmpty()) << "the clear button";
    // Two pixels are left out on each side, so the search starts at the very column that the text
    // has to reach.
    const QRect ink = inkBounds(img, fieldArea(field.textRect(), 2), Qt::white);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LE(ink.left(), fieldArea(field.textRect()).left() + 2) << "text starts at the left";
    EXPECT_GT(ink.width(), 40) << "six letters at 14 points";
}

TEST_F(SearchBarDrawTest, TheCaretIsDrawnOnlyWhileLitInTheFocusedField) {
    bar->setText("Oslo");
    const QRect area = fieldArea(bar->searchField()->textRect(), 1);
    // Drawn before the field gets the focus, as the picture to compare with: same text, no caret.
    const QImage unfocused = draw(*window);
    ASSERT_TRUE(bar->becomeFirstResponder());
    const QImage lit = draw(*window);

    // The difference is a thin upright bar just after the text.
    const QRect textInk = inkBounds(unfocused, area, Qt::white);
    QRect caret;
    // Gathers each pixel that differs clearly between the two pictures into one rectangle.
    // Differences within the tolerance of 30 are ignored.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!near(lit.pixelColor(x, y), unfocused.pixelColor(x, y), 30))
                caret |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_FALSE(caret.isEmpty());
    EXPECT_LE(caret.width(), 3);
    EXPECT_GE(caret.height(), 12);
    // The caret may touch the last letter by a pixel or stand up to four pixels after it.
    EXPECT_GE(caret.left(), textInk.right() - 1);
    EXPECT_LE(caret.left(), textInk.right() + 4);

    // The blink counts from the moment of focus: dark at 0.5 s, lit again at 1.0 s. The pictures
    // must match exactly, so focus may draw nothing besides the caret.
    platform::RunLoop::main().advance(0.5);
    EXPECT_EQ(draw(*window), unfocused) << "dark half of the blink";
    platform::RunLoop::main().advance(0.5);
    EXPECT_EQ(draw(*window), lit);
}

}  // namespace
