// Headless snapshots of a window: a PNG of the window's size times the scale, as drawn now.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QWindow>

#include <filesystem>

#include "platform/Label.h"
#include "platform/RunLoop.h"
#include "platform/WindowHost.h"
#include "support/TempFolder.h"

using platform::Color;
using platform::Font;
using platform::Label;
using platform::RectMake;
using platform::TextAlignment;

namespace {

// A window with sample text in the faces and alignments the application uses.
std::shared_ptr<platform::Window> sampleWindow() {
    // No frame is given here; the snapshot test relies on the window measuring 1024 × 768 points.
    auto window = platform::Window::make();
    window->setBackgroundColor(Color{0.16, 0.35, 0.62, 1});
    // A `lines` of 1 keeps the text on one line, and 0 lets it wrap onto as many as it needs.
    struct Line {
        const char* text;
        Font font;
        TextAlignment alignment;
        int lines;
    };
    const Line lines[] = {
        {"Left, system 17", Font::systemFontOfSize(17), TextAlignment::Left, 1},
        {"Centred, bold system 24", Font::boldSystemFontOfSize(24), TextAlignment::Center, 1},
        {"Right, Arial 20", Font::fontWithName("Arial", 20), TextAlignment::Right, 1},
        {"A line far too long for its label, which ends it with an ellipsis at the right edge",
         Font::systemFontOfSize(17), TextAlignment::Left, 1},
        {"Wrapped text runs over several lines when the label allows any number of them, "
         "breaking between words.",
         Font::fontWithName("Arial", 15), TextAlignment::Left, 0},
    };
    // One-line labels are 30 high and step by 40, so they start at 40, 80, 120 and 160; the
    // wrapping one starts at 200 and ends at 270. All stay within x 40 to 440, which leaves the
    // lower right of the window bare for the background check.
    double y = 40;
    for (const Line& l : lines) {
        auto label = Label::make(RectMake(40, y, 400, l.lines == 1 ? 30 : 70));
        label->setText(l.text);
        label->setFont(l.font);
        label->setTextAlignment(l.alignment);
        label->setNumberOfLines(l.lines);
        label->setTextColor(Color::whiteColor());
        label->setBackgroundColor(Color{0, 0, 0, 0.25});
        window->addSubview(label);
        y += l.lines == 1 ? 40 : 80;
    }
    return window;
}

TEST(SnapshotTest, WritesAPngOfTheWindowTimesTheScale) {
    // Set before the window is built, so that real time plays no part in what is drawn.
    platform::RunLoop::main().setClock(std::make_shared<platform::VirtualClock>());
    const auto window = sampleWindow();
    const tovo::test::TempFolder folder;
    const std::filesystem::path& dir = folder.path();
    for (const double scale : {1.0, 2.0}) {
        const auto path =
            (dir / ("tovo-snapshot-" + std::to_string(static_cast<int>(scale)) + "x.png")).string();
        // Fatal on failure, because the checks below need the file that this call writes.
        ASSERT_TRUE(platform::writeSnapshot(*window, path, scale));
        QImage img;
        ASSERT_TRUE(img.load(QString::fromStdString(path), "PNG"));
        EXPECT_EQ(img.size(), QSize(static_cast<int>(1024 * scale), static_cast<int>(768 * scale)));
        // The point (900, 700), or (1800, 1400) at scale 2, lies clear of every label. The
        // expected bytes are the window's colour times 255, rounded: 0.16 gives 41, 0.35 gives 89
        // and 0.62 gives 158.
        EXPECT_EQ(img.pixel(static_cast<int>(900 * scale), static_cast<int>(700 * scale)),
                  qRgb(41, 89, 158))
            << "the window's background";
    }
    // A folder that does not exist makes the write return false; it is not created on the way.
    EXPECT_FALSE(
        platform::writeSnapshot(*window, (dir / "no-such-folder" / "x.png").string(), 1.0));
}

TEST(WindowHostTest, WithoutAScreenShowsNothingButFlipsStillCacheTheirLook) {
    platform::RunLoop::main().setClock(std::make_shared<platform::VirtualClock>());
    const auto window = sampleWindow();
    bool closed = false;
    // The callback holds `closed` by reference, so `closed` is declared before the host and
    // outlives it.
    const auto host = platform::WindowHost::show(window, [&closed] { closed = true; });
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(QGuiApplication::topLevelWindows().isEmpty());
    auto card = platform::View::make(RectMake(0, 0, 50, 50));
    window->addSubview(card);
    // The transition is set between begin and commit, with the card already in the window. The
    // picture of its old look must then be there without a screen, in the card's own size of 50 ×
    // 50 points.
    platform::View::beginAnimations();
    platform::View::setAnimationTransition(platform::AnimationTransition::FlipFromRight, card,
                                           true);
    platform::View::commitAnimations();
    ASSERT_NE(card->transition().before, nullptr);
    EXPECT_EQ(card->transition().before->size(), (platform::Size{50, 50}));
    EXPECT_FALSE(closed);
}

}  // namespace
