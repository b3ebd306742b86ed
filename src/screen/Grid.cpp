// The grid's views, built once at start-up: the panel, its buttons and title, the scroller
// that holds the tiles, and the strip of day labels.
#include "screen/ViewTags.h"
#include "screen/tovoAppDelegate.h"

using platform::Color;
using platform::Font;
using platform::RectMake;

namespace {
// The day label fields, by grid column.
using DayLabelField = std::shared_ptr<platform::Label> tovoAppDelegate::*;
// Column k maps to the field numbered k + 1. buildDayStrip writes through this table and dayLabel
// reads through it, so both agree on which label heads a column.
constexpr DayLabelField kDayLabels[7] = {&tovoAppDelegate::d1Label, &tovoAppDelegate::d2Label,
                                         &tovoAppDelegate::d3Label, &tovoAppDelegate::d4Label,
                                         &tovoAppDelegate::d5Label, &tovoAppDelegate::d6Label,
                                         &tovoAppDelegate::d7Label};
}  // namespace

// Builds from the outside in: the hidden gridView, its image and buttons, the scroller, then the
// title. It has to run before buildDayStrip, which uses gridScroll without a test. The view stays
// hidden until showGrid reveals it after a fill.
void tovoAppDelegate::buildGrid() {
    platform::ViewPtr root = viewController ? viewController->view() : nullptr;

    gridView = platform::View::make(RectMake(254, 121, 799, 638));
    gridView->setBackgroundColor(Color::clearColor());
    gridView->setHidden(true);
    if (root) root->addSubview(gridView);

    auto gridImage = platform::ImageView::withImage(platform::Image::imageNamed("grid.png"));
    // Image views ignore touches by default, and the graph and star buttons are children of this
    // one, so without this neither could be tapped.
    gridImage->setUserInteractionEnabled(true);
    gridImage->setFrame(RectMake(0, 0, 802, 638));
    gridView->addSubview(gridImage);

    // The boxes are looked up by tag, so this reaches only those already in the root view. The
    // pressure box is not hidden by its own builder and therefore has to be built earlier.
    for (int tag : {tags::kRecentsBox, tags::kPressureBox, tags::kFavoriteBox}) {
        if (root) {
            if (auto boxView = root->viewWithTag(tag)) boxView->setHidden(true);
        }
    }

    auto graphButton = platform::Button::make(RectMake(722, 560, 53, 54));
    graphButton->setImage(platform::Image::imageNamed("graphButton2.png"));
    graphButton->addTarget(this, [this](const platform::ViewPtr& /*sender*/) { gotoGraphView(); });
    gridImage->addSubview(graphButton);

    auto starButton = platform::Button::make(RectMake(45, 572, 25, 25));
    starButton->setImage(platform::Image::imageNamed("fav.png"));
    starButton->setTag(tags::kStarButton);
    starButton->addTarget(this, [this](const platform::ViewPtr& sender) { addToFav(sender); });
    gridImage->addSubview(starButton);

    gridScroll = std::make_shared<platform::ScrollView>(RectMake(38, 65, 723, 510));
    gridScroll->setBackgroundColor(Color::clearColor());
    // Seven columns end at 4 + 133 * 6 + 130 = 932, inside this width. The height is below the
    // frame's 510, so the grid scrolls sideways only; four rows end at 26 + 120 * 3 + 116 = 502
    // and still fit the frame.
    gridScroll->setContentSize({939.95, 375});
    gridScroll->setShowsHorizontalScrollIndicator(false);
    gridScroll->setDecelerationRate(platform::DecelerationRate::Fast);
    gridScroll->setOpaque(true);
    gridScroll->setCanCancelContentTouches(false);
    gridScroll->setAlwaysBounceHorizontal(true);
    gridScroll->setBounces(true);
    gridScroll->setTag(tags::kGridScroll);
    gridView->addSubview(gridScroll);

    gridTitleLabel = platform::Label::make(RectMake(40, 40, 720, 20));
    gridTitleLabel->setFont(Font::boldSystemFontOfSize(14));
    gridTitleLabel->setBackgroundColor(Color::clearColor());
    gridTitleLabel->setTextAlignment(platform::TextAlignment::Center);
    gridTitleLabel->setTextColor(Color::darkGrayColor());
    gridTitleLabel->setText("Forecast");
    gridImage->addSubview(gridTitleLabel);
}

void tovoAppDelegate::buildDayStrip() {
    auto dayStrip = platform::ImageView::withImage(platform::Image::imageNamed("dayBar.png"));
    // populateGrid removes the scroller's children with a lower tag, so this tag is what keeps the
    // strip from one fill to the next.
    dayStrip->setTag(tags::kDayStrip);
    gridScroll->addSubview(dayStrip);
    // The strip only carries the labels: its own image is cleared (an empty name is no image).
    dayStrip->setImage(platform::Image::imageNamed(""));

    static const char* const kPlaceholders[7] = {"Wednesday 18. september", "Tirsdag 09. november",
                                                 "Onsdag 10. september",    "Torsdag 11. oktober",
                                                 "Fredag 12. oktober",      "Lørdag 13. oktober",
                                                 "Søndag 14. oktober"};
    for (int k = 0; k < 7; ++k) {
        // Same start, step and width as the tiles in populateGrid, so a change here needs the same
        // change there: column 2 starts at 4 + 266 = 270 in both.
        auto label = platform::Label::make(RectMake(4 + 133 * k, -2, 130, 25));
        label->setText(kPlaceholders[k]);
        label->setBackgroundColor(Color::clearColor());
        label->setTextAlignment(platform::TextAlignment::Center);
        label->setTextColor(Color::whiteColor());
        label->setFont(Font::boldSystemFontOfSize(10));
        label->setTag(tags::kFirstDayLabel + k);
        dayStrip->addSubview(label);
        this->*kDayLabels[k] = label;
    }
}

// Null for a column outside 0 to 6, and for any column until buildDayStrip has run, so callers
// test the result.
std::shared_ptr<platform::Label> tovoAppDelegate::dayLabel(int column) const {
    return column >= 0 && column < 7 ? this->*kDayLabels[column] : nullptr;
}
