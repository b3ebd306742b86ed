// The pressure box: built at start-up, and filled at the end of every grid fill with the air
// pressure and time span of the first three periods and the trends between them.
#include "screen/BoxLabel.h"
#include "screen/GridTile.h"
#include "screen/ViewTags.h"
#include "screen/tovoAppDelegate.h"

using platform::Color;
using platform::Font;
using platform::RectMake;
using platform::TextAlignment;

namespace {

// Starts as an up arrow; getBaro finds it again by its tag and showTrend swaps the image.
void addTrendArrow(platform::View& box, int tag, platform::Rect frame) {
    auto arrow = platform::ImageView::withImage(platform::Image::imageNamed("uparrow.png"));
    arrow->setBackgroundColor(Color::clearColor());
    arrow->setFrame(frame);
    arrow->setTag(tag);
    box.addSubview(arrow);
}

// Up for a rise, down for a fall, compared as numbers; an equal value keeps the arrow.
void showTrend(const platform::ViewPtr& view, const WeatherTile& from, const WeatherTile& to) {
    // The cast gives null for a missing view as well as for one of another kind, so one test
    // covers both.
    auto arrow = std::dynamic_pointer_cast<platform::ImageView>(view);
    if (!arrow) return;
    const float p1 = platform::floatValue(from.airpressure);
    const float p2 = platform::floatValue(to.airpressure);
    if (p1 < p2) arrow->setImage(platform::Image::imageNamed("uparrow.png"));
    if (p1 > p2) arrow->setImage(platform::Image::imageNamed("downarrow.png"));
}

// A view that is missing or is no label is passed over silently, so a mismatched tag shows only as
// a text that never changes.
void setLabel(const platform::ViewPtr& view, platform::Text text) {
    if (auto label = std::dynamic_pointer_cast<platform::Label>(view))
        label->setText(std::move(text));
}

}  // namespace

// Builds the box with placeholder texts that getBaro later replaces, finding each label by its tag
// from the root view. The box is not hidden here: buildGrid does that, and finds it only if this
// has run first. The local box is separate from the one populateGrid fades.
void tovoAppDelegate::buildPressureBox() {
    auto box = platform::ImageView::withImage(platform::Image::imageNamed("wcpBox.png"));
    box->setUserInteractionEnabled(true);
    box->setFrame(RectMake(-27, 490, 346, 269));
    box->setTag(tags::kPressureBox);
    if (viewController) viewController->view()->addSubview(box);

    const Color grey = Color::darkGrayColor();
    const auto centre = TextAlignment::Center;
    // Tag 0, since this heading is never looked up.
    addBoxLabel(*box, 0, RectMake(92, 40, 157, 30), Font::boldSystemFontOfSize(16),
                Color::whiteColor(), centre, "Barometric pressure");
    addBoxLabel(*box, tags::kPressure1, RectMake(40, 75, 260, 60), Font::boldSystemFontOfSize(45),
                grey, centre, "1024 hPa");
    // Shares much of its frame with the pressure label above. Labels centre their text vertically,
    // so the two lines sit around y 105 and 130.
    addBoxLabel(*box, tags::kPressureTimeSpan1, RectMake(40, 100, 260, 60),
                Font::boldSystemFontOfSize(11), grey, centre, "00:00 - 06:00");
    addTrendArrow(*box, tags::kPressureTrend12, RectMake(60, 175, 22, 29));
    addBoxLabel(*box, tags::kPressure2, RectMake(75, 164, 80, 40), Font::boldSystemFontOfSize(24),
                grey, centre, "10 hPa");
    addBoxLabel(*box, tags::kPressureTimeSpan2, RectMake(75, 189, 80, 40),
                Font::boldSystemFontOfSize(11), grey, centre, "00:00 - 06:00");
    // The third period's group repeats the second's, 115 points to the right: 60 becomes 175 and
    // 75 becomes 190.
    addTrendArrow(*box, tags::kPressureTrend23, RectMake(175, 175, 22, 29));
    addBoxLabel(*box, tags::kPressure3, RectMake(190, 164, 80, 40), Font::boldSystemFontOfSize(24),
                grey, centre, "10 hPa");
    addBoxLabel(*box, tags::kPressureTimeSpan3, RectMake(190, 189, 80, 40),
                Font::boldSystemFontOfSize(11), grey, centre, "00:00 - 06:00");
}

void tovoAppDelegate::getBaro() {
    platform::ViewPtr root = viewController ? viewController->view() : nullptr;
    if (!root) return;
    // A forecast of fewer than three periods fills what it has; the rest keeps what it showed.
    const size_t n = std::min<size_t>(tilesArray_.size(), 3);
    // Entry i of this table and of kSpans belongs to period i, so both have to keep the same order
    // and cover the limit of three above.
    static constexpr int kPressures[3] = {tags::kPressure1, tags::kPressure2, tags::kPressure3};
    static constexpr int kSpans[3] = {tags::kPressureTimeSpan1, tags::kPressureTimeSpan2,
                                      tags::kPressureTimeSpan3};
    for (size_t i = 0; i < n; ++i) {
        const WeatherTile& w = *tilesArray_[i];
        // Only the first pressure carries its unit.
        platform::Text pressure = w.airpressure;
        // "1012.3" reads "1012.3 hPa" in the first label and plain "1012.3" in the others. An
        // absent first pressure becomes an empty text.
        if (i == 0) pressure = w.airpressure ? platform::format("%@ hPa", {w.airpressure}) : "";
        setLabel(root->viewWithTag(kPressures[i]), pressure);
        setLabel(root->viewWithTag(kSpans[i]), GridTile::timeSpan(w));
    }
    // A trend needs both of its periods: with two periods only the first arrow is updated, with
    // one neither is.
    if (n >= 2)
        showTrend(root->viewWithTag(tags::kPressureTrend12), *tilesArray_[0], *tilesArray_[1]);
    if (n >= 3)
        showTrend(root->viewWithTag(tags::kPressureTrend23), *tilesArray_[1], *tilesArray_[2]);
}
