// Pointer and key input through the router: buttons act on touch-up-inside only, the
// front-most view that takes touches gets them, and keys reach the first responder.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/InputRouter.h"
#include "platform/RunLoop.h"
#include "platform/Window.h"
#include "support/RenderSupport.h"

using platform::Button;
using platform::InputRouter;
using platform::KeyEvent;
using platform::RectMake;
using platform::View;
using platform::Window;

namespace {

// Feeds presses, moves, releases and keys to an InputRouter over a small window and checks which
// view receives them. The fixture puts a button inside an offset container and counts its actions
// in taps; tap() plays a whole touch through a router of its own. Tests that look at the state
// during a touch keep one router and call press, move and release themselves, in that order.
// Points are given in window coordinates, where the button spans x 150 to 250 and y 150 to 190.
class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::RunLoop::main().setClock(std::make_shared<platform::VirtualClock>());
        window = Window::make();
        // The button sits inside a moved container, so hits convert through two levels.
        auto container = View::make(RectMake(100, 100, 300, 300));
        window->addSubview(container);
        button = Button::make(RectMake(50, 50, 100, 40));
        // The action captures the fixture, so the button's target must not be used after the
        // fixture is gone.
        button->addTarget(this, [this](const std::shared_ptr<View>&) { ++taps; });
        container->addSubview(button);
    }
    void tap(platform::Point down, platform::Point up) {
        // A new router for each touch means that no tracked view is left over from an earlier one.
        InputRouter router(window);
        router.press(down);
        router.move(up);
        router.release(up);
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<Button> button;
    int taps = 0;
};

TEST_F(InputTest, ButtonActsOnlyWhenTheTouchEndsOnIt) {
    struct Case {
        const char* what;
        platform::Point down, up;
        int taps;
    };
    // (200, 170) is the middle of the button and (210, 175) still lies on it, while (400, 500) and
    // (20, 20) miss it. The last case shows that a touch belongs to the place where it was
    // pressed, not to where it ends.
    for (const Case& c : {Case{"press and release inside", {200, 170}, {210, 175}, 1},
                          Case{"release outside", {200, 170}, {400, 500}, 0},
                          Case{"press outside, release inside", {20, 20}, {200, 170}, 0}}) {
        // The cases share one fixture, so the count starts again for each.
        taps = 0;
        tap(c.down, c.up);
        EXPECT_EQ(taps, c.taps) << c.what;
        EXPECT_FALSE(button->isHighlighted()) << c.what;
    }
}

TEST_F(InputTest, HighlightFollowsTheTouchInAndOut) {
    InputRouter router(window);
    router.press({200, 170});
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(router.trackedView(), button);
    // Moving off the button takes away the highlight but does not end the touch: coming back
    // lights it again, and the release there still counts as one tap.
    router.move({500, 500});
    EXPECT_FALSE(button->isHighlighted());
    router.move({205, 170});
    EXPECT_TRUE(button->isHighlighted());
    router.release({205, 170});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(router.trackedView(), nullptr);
}

TEST_F(InputTest, ViewsInFrontTakeTheTouchUnlessTheyCannot) {
    struct Case {
        const char* what;
        std::function<void(View&)> setUp;
        int taps;
    };
    const std::vector<Case> cases{
        {"an opaque view in front", [](View&) {}, 0},
        {"a hidden view in front", [](View& v) { v.setHidden(true); }, 1},
        {"a fully transparent view in front", [](View& v) { v.setAlpha(0); }, 1},
        {"a view in front that takes no touches",
         [](View& v) { v.setUserInteractionEnabled(false); }, 1},
    };
    for (const auto& c : cases) {
        taps = 0;
        // The cover spans x 150 to 350 and y 150 to 250, the whole button included, and is added
        // after the container, so it stands in front.
        auto cover = View::make(RectMake(150, 150, 200, 100));
        window->addSubview(cover);
        c.setUp(*cover);
        tap({200, 170}, {200, 170});
        EXPECT_EQ(taps, c.taps) << c.what;
        // A cover left in place would also block the button in the cases that follow.
        cover->removeFromSuperview();
    }
}

TEST_F(InputTest, NothingHappensForTouchesOutsideEveryView) {
    // The tap goes to the middle of the button, but switching off interaction on the window also
    // keeps touches from the views inside it.
    window->setUserInteractionEnabled(false);
    tap({200, 170}, {200, 170});
    EXPECT_EQ(taps, 0);
}

// Records a key before answering whether it takes it, so a refused key is also in the list.
// Setting takes to false lets a test see where the key goes next.
class KeyTaker : public View {
  public:
    bool keyPress(const KeyEvent& e) override {
        received.push_back(e);
        return takes;
    }
    std::vector<KeyEvent> received;
    bool takes = true;
};

TEST_F(InputTest, KeysGoToTheFirstResponderAndThenUpItsSuperviews) {
    auto outer = std::make_shared<KeyTaker>();
    auto inner = std::make_shared<KeyTaker>();
    window->addSubview(outer);
    outer->addSubview(inner);
    InputRouter router(window);
    EXPECT_FALSE(router.key({"a", KeyEvent::Key::Other})) << "no first responder yet";

    window->setFirstResponder(inner);
    EXPECT_TRUE(router.key({"a", KeyEvent::Key::Other}));
    ASSERT_EQ(inner->received.size(), 1u);
    EXPECT_EQ(inner->received[0].text, "a");
    EXPECT_TRUE(outer->received.empty());

    // The inner view now turns the key down, so it goes on to its superview, and the router
    // reports true because the outer view took it.
    inner->takes = false;
    EXPECT_TRUE(router.key({"", KeyEvent::Key::Backspace}));
    ASSERT_EQ(outer->received.size(), 1u);
    EXPECT_EQ(outer->received[0].key, KeyEvent::Key::Backspace);
}

// A box's picture that leaves its right half transparent stands over the button: clicks on
// the transparent half reach the button, clicks on the painted half stay with the picture,
// and a control inside the picture takes clicks wherever it stands.
TEST_F(InputTest, TransparentPartsOfAnImageLetClicksThrough) {
    QImage picture(100, 100, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    // The painter is a temporary that ends with this statement, so the painting is finished before
    // the picture is turned into an image.
    QPainter(&picture).fillRect(0, 0, 50, 100, Qt::white);
    auto box = platform::ImageView::make(RectMake(100, 100, 200, 200));  // drawn at twice its size
    box->setImage(tovo::test::imageFrom(picture));
    // A view with interaction switched off takes no touches, and the painted half could then not
    // be hit.
    box->setUserInteractionEnabled(true);
    window->addSubview(box);
    InputRouter router(window);
    struct Case {
        const char* what;
        platform::Point at;
        std::shared_ptr<View> hit;
    };
    // A window point becomes a picture point by subtracting 100 and halving. (220, 170) gives (60,
    // 35), transparent; (150, 170) gives (25, 35), painted; (290, 290) gives (95, 95), transparent
    // and beyond the button, so the container behind gets it.
    for (const Case& c :
         {Case{"the transparent half over the button", {220, 170}, button},
          Case{"the painted half", {150, 170}, box},
          Case{"the transparent half over the container", {290, 290}, button->superview()}}) {
        router.press(c.at);
        EXPECT_EQ(router.trackedView(), c.hit) << c.what;
        router.release(c.at);
    }
    // The first case above already pressed and released on the button, so the count is set back.
    taps = 0;
    tap({220, 170}, {220, 170});
    EXPECT_EQ(taps, 1);

    auto inner = Button::make(RectMake(150, 10, 30, 30));
    box->addSubview(inner);
    // The inner button spans x 250 to 280 and y 110 to 140 in the window. This point falls on
    // picture point (80, 10), which is transparent, and still the control is hit.
    router.press({260, 120});
    EXPECT_EQ(router.trackedView(), inner) << "a control on the transparent part";
    router.release({260, 120});
}

}  // namespace
