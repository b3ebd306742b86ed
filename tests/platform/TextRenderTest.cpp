// Text as labels, buttons and text views draw it: faces, sizes, alignment, vertical
// centring, the ellipsis, wrapping and the text view's margins.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>

#include "platform/Label.h"
#include "platform/TextView.h"
#include "platform/qt/FontResolver.h"
#include "support/RenderSupport.h"

using platform::Color;
using platform::Font;
using platform::Label;
using platform::RectMake;
using platform::TextAlignment;
using platform::View;
using tovo::test::draw;
using tovo::test::inkBounds;

namespace {

// The paper colour: whatever differs from it counts as ink when bounds are measured.
const QColor white(255, 255, 255);

// Each test puts its views into a white root of 300 × 100 points, draws it and measures where the
// ink falls. The ranges leave a few pixels of slack because glyphs do not fill their boxes
// exactly.
class TextRenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::RunLoop::main().setClock(std::make_shared<platform::VirtualClock>());
        root = View::make(RectMake(0, 0, 300, 100));
        root->setBackgroundColor(Color::whiteColor());
    }
    // The label stays in the root and is also returned, so a test can change it and measure again.
    std::shared_ptr<Label> label(const std::string& text, platform::Rect frame,
                                 TextAlignment alignment) {
        auto l = Label::make(frame);
        l->setText(text);
        l->setFont(Font::systemFontOfSize(20));
        l->setTextAlignment(alignment);
        root->addSubview(l);
        return l;
    }
    // The ink of everything drawn, in the root's pixels.
    QRect ink() { return inkBounds(draw(*root), QRect(0, 0, 300, 100), white); }
    std::shared_ptr<View> root;
};

TEST(FontResolverTest, FacesSizesAndWeight) {
    const QFont system = platform::resolveFont(Font::boldSystemFontOfSize(17));
    EXPECT_EQ(system.pixelSize(), 17);
    EXPECT_TRUE(system.bold());
    // The family depends on the fonts installed, so it is checked only where this one exists.
    if (QFontDatabase::hasFamily("Liberation Sans")) {
        EXPECT_EQ(system.family(), "Liberation Sans");
    }
    const QFont arial = platform::resolveFont(Font::fontWithName("Arial", 12));
    EXPECT_EQ(arial.pixelSize(), 12);
    EXPECT_FALSE(arial.bold());
    // QFont::family() gives the name that was asked for, while QFontInfo tells which face was
    // really matched; a substitute shows only in the latter.
    if (!QFontDatabase::hasFamily("Arial") && QFontDatabase::hasFamily("Liberation Sans")) {
        EXPECT_EQ(QFontInfo(arial).family(), "Liberation Sans");
    }
    // A name that is nowhere still draws, with the system face.
    EXPECT_EQ(platform::resolveFont(Font::fontWithName("No Such Face 12", 9)).family(),
              system.family());
}

TEST_F(TextRenderTest, AlignmentPlacesOneLineAndCentresItVertically) {
    struct Case {
        TextAlignment alignment;
        int expectLeft, expectRight;  // -1: not checked
    };
    for (const Case& c : {Case{TextAlignment::Left, 0, -1}, Case{TextAlignment::Right, -1, 299},
                          Case{TextAlignment::Center, -1, -1}}) {
        // Called again by hand to get an empty root for each case; otherwise the labels of earlier
        // cases would add their ink to the bounds.
        SetUp();
        // The frame runs from y 20 to 80, so its middle is at 50, and it spans the full width, so
        // its centre is at x 150.
        label("Mid", RectMake(0, 20, 300, 60), c.alignment);
        const QRect r = ink();
        ASSERT_FALSE(r.isEmpty());
        if (c.expectLeft >= 0) {
            EXPECT_LE(std::abs(r.left() - c.expectLeft), 3);
        }
        if (c.expectRight >= 0) {
            EXPECT_LE(std::abs(r.right() - c.expectRight), 3);
        }
        if (c.alignment == TextAlignment::Center) {
            EXPECT_LE(std::abs(r.center().x() - 150), 3);
        }
        // Capitals sit a little above the middle of the line box; they stay near the middle.
        EXPECT_LE(std::abs(r.center().y() - 50), 5) << "vertically centred";
        EXPECT_LT(r.height(), 25) << "one line";
    }
}

TEST_F(TextRenderTest, TooLongOneLineEndsInAnEllipsisInsideTheBounds) {
    // The frame spans x 20 to 170, which gives the right-hand limit below.
    auto l = label("Wide words that go on and on well past the edge", RectMake(20, 20, 150, 60),
                   TextAlignment::Left);
    QRect r = ink();
    EXPECT_LE(r.right(), 170);
    EXPECT_GE(r.right(), 150) << "the cut line still reaches the end";
    // The last marks are the three dots: small ink at the baseline only.
    const QImage img = draw(*root);
    // Takes the last five columns of ink over the label's whole height. A letter at size 20 would
    // stand taller than 4 pixels there, a dot does not.
    const QRect tail = inkBounds(img, QRect(r.right() - 4, 20, 5, 60), white);
    EXPECT_LE(tail.height(), 4);
    // Text that fits is drawn whole from the left edge, so its ink ends well before the frame
    // does.
    l->setText("Short");
    r = ink();
    EXPECT_LT(r.right(), 100);
}

TEST_F(TextRenderTest, WrappingLabelUsesSeveralLinesWithinItsWidth) {
    auto l = label("Several words wrap onto lines of their own here", RectMake(10, 0, 120, 100),
                   TextAlignment::Left);
    // Zero lifts the limit on lines; the frame's right edge at 10 + 120 = 130 still bounds the
    // width.
    l->setNumberOfLines(0);
    const QRect wrapped = ink();
    EXPECT_GT(wrapped.height(), 50) << "at least three lines";
    EXPECT_LE(wrapped.right(), 130);
    // The same text cut to two lines must be lower than the three or more above, yet taller than
    // the 25 pixels that bound a single line.
    l->setNumberOfLines(2);
    const QRect two = ink();
    EXPECT_LT(two.height(), 50);
    EXPECT_GT(two.height(), 25);
}

TEST_F(TextRenderTest, TextViewWrapsInsideItsMarginsOnWhite) {
    auto tv = platform::TextView::make(RectMake(0, 0, 300, 100));
    tv->setText("A text view wraps its words inside margins of eight points on each side.");
    tv->setFont(Font::systemFontOfSize(16));
    // With black behind it, a white pixel at (2, 98) can come only from the text view. That point
    // lies in the left margin, clear of the words.
    root->setBackgroundColor(Color::blackColor());
    root->addSubview(tv);
    const QImage img = draw(*root);
    EXPECT_EQ(img.pixelColor(2, 98), white) << "white by default";
    // The view covers the whole root, so white is the paper here too. Margins of 8 put the ink
    // between x 8 and 300 - 8 = 292.
    const QRect r = inkBounds(img, QRect(0, 0, 300, 100), white);
    ASSERT_FALSE(r.isEmpty());
    EXPECT_GE(r.left(), 8);
    EXPECT_LE(r.left(), 11);
    EXPECT_GE(r.top(), 8);
    EXPECT_LE(r.top(), 14);
    EXPECT_LE(r.right(), 292);
    EXPECT_GT(r.height(), 30) << "wrapped onto a second line";
}

}  // namespace
