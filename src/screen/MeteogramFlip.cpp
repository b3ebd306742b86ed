// The meteogram view: built anew at every flip from the grid, with the place's sunrise and
// sunset, and flipped back to the grid by its button or by a forecast request.
#include <algorithm>
#include <cctype>

#include "platform/RunLoop.h"
#include "screen/ViewTags.h"
#include "screen/tovoAppDelegate.h"

using platform::Color;
using platform::Font;
using platform::RectMake;

namespace {

constexpr double kFlipSeconds = 0.5;
// The image is fetched while the flip still turns, so that it is there soon after it ends.
constexpr double kDownloadDelay = 0.3;
// Shown for a sunrise or sunset the forecast does not give, or gives in no form we can read.
constexpr const char* kNoTime = "--:--";

bool isNumber(const std::string& piece) {
    return !piece.empty() &&
           std::all_of(piece.begin(), piece.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Hours and minutes of a sunrise or sunset as the document gives them (no seconds, no
// time-zone conversion).
std::string sunTime(const platform::Text& time) {
    const platform::Text shown = platform::hoursAndMinutes(time);
    if (!shown) return kNoTime;
    const auto parts = platform::componentsSeparatedByString(*shown, ":");
    return parts.size() == 2 && isNumber(parts[0]) && isNumber(parts[1]) ? *shown : kNoTime;
}

std::shared_ptr<platform::Label> whiteLabel(platform::Rect frame, double size,
                                            const std::string& text) {
    auto label = platform::Label::make(frame);
    label->setText(text);
    label->setFont(Font::boldSystemFontOfSize(size));
    label->setTextColor(Color::whiteColor());
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setBackgroundColor(Color::clearColor());
    return label;
}

}  // namespace

void tovoAppDelegate::gotoGraphView() {
    meteoView = platform::View::make(RectMake(0, 0, 802, 638));
    meteoView->setBackgroundColor(Color::clearColor());

    auto gridImage = platform::ImageView::withImage(platform::Image::imageNamed("grid.png"));
    gridImage->setCenter({402, 319});
    meteoView->addSubview(gridImage);
    auto band =
        platform::ImageView::withImage(platform::Image::imageNamed("sunsetsunriseback.png"));
    band->setCenter({401, 124});
    band->setAlpha(0.8);
    meteoView->addSubview(band);
    meteoView->addSubview(whiteLabel(RectMake(70, 45, 650, 30), 16, "Meteogram, sunrise & sunset"));

    // The image area scrolls over the image's last 105 points; it does not zoom: the image
    // comes at the size of its area, which it already fills from top to bottom.
    mi = platform::ImageView::make(RectMake(0, 0, 828, 272));
    mi->setBackgroundColor(Color::grayColor());
    mi->setTag(tags::kMeteogramImage);
    auto scroll = platform::ScrollView::make(RectMake(38, 163, 723, 272));
    scroll->setContentSize({828, 272});
    scroll->addSubview(mi);
    scroll->setShowsHorizontalScrollIndicator(false);
    meteoView->addSubview(scroll);

    // Over the grid's graph button, which it hides while the meteogram is up.
    auto backButton = platform::Button::make(RectMake(722, 560, 53, 54));
    backButton->setImage(platform::Image::imageNamed("graphButton2.png"));
    backButton->addTarget(this, [this](const platform::ViewPtr& /*sender*/) { gotoGridView(); });
    meteoView->addSubview(backButton);

    auto sunTitle = whiteLabel(RectMake(69, 74, 150, 60), 16, "Sunrise / Sunset");
    auto sunTimes =
        whiteLabel(RectMake(93, 114, 100, 20), 12,
                   platform::format("%@ / %@", {sunTime(currentSunrise), sunTime(currentSunset)}));
    meteoView->addSubview(sunTitle);
    meteoView->addSubview(sunTimes);

    platform::View::beginAnimations();
    platform::View::setAnimationDuration(kFlipSeconds);
    platform::View::setAnimationBeginsFromCurrentState(true);
    platform::View::setAnimationTransition(platform::AnimationTransition::FlipFromRight, gridView,
                                           true);
    if (gridView) gridView->addSubview(meteoView);
    platform::View::commitAnimations();

    platform::performSelectorAfterDelay(
        this, [this] { getMeteoGram(); }, kDownloadDelay);
}

void tovoAppDelegate::gotoGridView() {
    platform::View::beginAnimations();
    platform::View::setAnimationDuration(kFlipSeconds);
    platform::View::setAnimationBeginsFromCurrentState(true);
    platform::View::setAnimationTransition(platform::AnimationTransition::FlipFromLeft, gridView,
                                           true);
    if (meteoView) meteoView->removeFromSuperview();
    platform::View::commitAnimations();
}
