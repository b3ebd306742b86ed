// The grid fill: lays the period list out as day columns of tiles after each forecast
// document, and the animated first reveal of the grid and the three boxes.
#include "platform/Date.h"
#include "platform/Log.h"
#include "platform/RunLoop.h"
#include "screen/GridTile.h"
#include "screen/ViewTags.h"
#include "screen/tovoAppDelegate.h"

using platform::format;
using platform::NSLog;
using platform::Text;

namespace {
// Indexed by the calendar's weekday number, where 1 is Sunday; entry 0 is only the fallback of
// weekdayName.
const char* const kWeekdays[8] = {"Monday",    "Sunday",   "Monday", "Tuesday",
                                  "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonths[12] = {"January",   "February", "March",    "April",
                                 "May",       "June",     "July",     "August",
                                 "September", "October",  "November", "December"};

const char* weekdayName(int w) {
    return w >= 1 && w <= 7 ? kWeekdays[w] : kWeekdays[0];
}
}  // namespace

// Walks tilesArray_ in order with a column c and a row r. A new date opens a column, and so does a
// fifth period of the same date: five periods of one date and one of the next land in rows 0 to 3
// of column 0, then row 0 of column 1 and row 0 of column 2. The entries are dereferenced
// untested, so none may be null.
void tovoAppDelegate::populateGrid() {
    if (box && box->alpha() > 0) {
        platform::View::beginAnimations();
        platform::View::setAnimationDuration(0.3);
        box->setTransform(platform::AffineTransformMakeScale(0.5, 0.5));
        box->setAlpha(0);
        platform::View::commitAnimations();
    }

    if (gridScroll) {
        // A copy, since removeFromSuperview changes the scroller's own list while the loop runs.
        const auto children = gridScroll->subviews();
        for (const auto& v : children) {
            // The tiles of the last fill go. The strip stays, and so do the day labels, which are
            // its children and not the scroller's.
            if (v->tag() < tags::kDayStrip) v->removeFromSuperview();
        }
    }

    // Only a hidden grid gets the reveal. The delay outlasts the 0.3 s fade above, and the call
    // comes from the run loop, so the tiles below are in place before it starts.
    if (gridView && gridView->isHidden())
        platform::performSelectorAfterDelay(
            this, [this] { showGrid(); }, 0.4);

    if (gridScroll) gridScroll->setContentOffset({0, 0}, true);

    const platform::DateFormatter formatter("no_NO", "yyyy-MM-dd");
    int c = 0;
    int r = 0;
    Text previousKey;
    for (size_t i = 0; i < tilesArray_.size(); ++i) {
        const WeatherTile& w = *tilesArray_[i];
        auto tile = platform::ImageView::withImage(platform::Image::imageNamed("tile.png"));
        tile->setUserInteractionEnabled(true);
        NSLog("T: %@", {w.fromTime});

        // The split gives at least one piece, so [0] exists even for a text without a "T".
        const std::string datePart =
            w.fromTime ? platform::componentsSeparatedByString(*w.fromTime, "T")[0] : "";
        NSLog("DATESTRING: %@", {w.fromTime ? Text(datePart) : Text()});
        const auto date = formatter.dateFromString(datePart);
        // The date written back without its time, so that periods compare by day; absent when the
        // date did not read.
        const Text key = date ? Text(formatter.stringFromDate(*date)) : Text();
        const platform::DateComponents parts =
            date ? platform::calendarComponents(*date) : platform::DateComponents{};
        NSLog("Day of week: %i", {parts.weekday});
        NSLog("Month of year: %i", {parts.month - 1});
        NSLog("Day of Month: %i", {parts.day});
        NSLog("WEEEEEEKDAY: %i", {parts.weekday - 1});
        NSLog("breakpoint!");

        // Tests the column of the previous period, before the step below. A period can thus still
        // open column 6, the last one with a label, and the period after it ends the loop, so c
        // never passes 6.
        if (c > 5) {
            NSLog("LARGER THAN 6!!!");
            break;
        }

        double y = 26;
        if (i > 0) {
            if (!platform::textEquals(key, previousKey)) {
                NSLog("NOT LIKE: %@ - %@", {previousKey, key});
                ++c;
                r = 0;
            } else if (r < 3) {
                ++r;
                y = 26 + 120 * r;
            } else {
                ++c;
                r = 0;
                y = 24;
            }
        }
        tile->setFrame(platform::RectMake(4 + 133 * c, y, 130, 116));

        if (c == 0) NSLog("Set day in col0 (colcounter = %i): %i", {c, parts.day});
        // Written again for each tile of the column. The month serves as an index only when there
        // is a date, because parts is merely default-made without one.
        if (auto label = dayLabel(c)) {
            // A date that does not read has no weekday or day: its column shows no date.
            label->setText(date ? format("%@ %i. %@", {weekdayName(parts.weekday), parts.day,
                                                       kMonths[parts.month - 1]})
                                : std::string());
        }

        GridTile::fill(*tile, w);
        if (gridScroll) gridScroll->addSubview(tile);
        previousKey = key;
    }

    if (auto spinner = loadingSpinner()) spinner->stopAnimating();

    platform::View::beginAnimations();
    platform::View::setAnimationDelay(0.2);
    platform::View::setAnimationDuration(0.4);
    if (gridScroll) gridScroll->setAlpha(1);
    platform::View::commitAnimations();

    // A forecast of a place that bears the favourite's name makes it the favourite again.
    if (!favArray.empty() && platform::textEquals(currentPlace, favArray.front()->placeName()))
        addToFav(nullptr);
    getBaro();
}

// The starting state is set outside the animation block, where it takes effect at once, and the
// block then animates to the final one. Alpha drops to 0 before the views are unhidden; the other
// way round they could flash at full strength.
void tovoAppDelegate::showGrid() {
    if (gridScroll) gridScroll->setHidden(false);
    platform::ViewPtr root = viewController ? viewController->view() : nullptr;
    std::vector<platform::ViewPtr> boxes;
    for (int tag : {tags::kFavoriteBox, tags::kRecentsBox, tags::kPressureBox}) {
        if (auto v = root ? root->viewWithTag(tag) : nullptr) {
            v->setAlpha(0);
            boxes.push_back(v);
        }
    }
    for (const auto& v : boxes) v->setHidden(false);
    if (gridView) {
        gridView->setTransform(platform::AffineTransformMakeScale(0.95, 0.95));
        gridView->setAlpha(0);
        gridView->setHidden(false);
    }
    platform::View::beginAnimations();
    platform::View::setAnimationDelay(0.1);
    platform::View::setAnimationDuration(0.2);
    if (gridView) {
        gridView->setTransform(platform::AffineTransformMakeScale(1, 1));
        gridView->setAlpha(1);
    }
    for (const auto& v : boxes) v->setAlpha(1);
    platform::View::commitAnimations();
}
