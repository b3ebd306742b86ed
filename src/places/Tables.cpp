// The two tables the application delegate serves: the search results under the search bar
// and the "Last visited" places in the recents box. Each callback tells them apart by the
// table it is given.
#include "places/PlaceNO.h"
#include "places/placeWW.h"
#include "platform/Log.h"
#include "platform/TableView.h"
#include "screen/tovoAppDelegate.h"

using platform::format;

namespace {
constexpr const char* kCellIdentifier = "SimpleTableIdentifier";
}  // namespace

int tovoAppDelegate::tableViewNumberOfRowsInSection(platform::TableView& tableView,
                                                    int /*section*/) {
    if (&tableView == resultTable.get()) return static_cast<int>(searchArray.size());
    return 0;
}

std::shared_ptr<platform::TableViewCell> tovoAppDelegate::tableViewCellForRowAtIndexPath(
    platform::TableView& tableView, const platform::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell)
        cell =
            platform::TableViewCell::make(platform::TableViewCellStyle::Subtitle, kCellIdentifier);
    const auto row = static_cast<size_t>(indexPath.row);
    if (&tableView == resultTable.get() && row < searchArray.size()) {
        const platform::ObjectPtr& e = searchArray[row];
        cell->textLabel()->setFont(platform::Font::boldSystemFontOfSize(12));
        cell->detailTextLabel()->setFont(platform::Font::boldSystemFontOfSize(10));
        if (auto no = platform::objectAs<PlaceNO>(e)) {
            cell->textLabel()->setText(no->stedsnavnEN());
            cell->detailTextLabel()->setText(format("%@, %@", {no->stedstypeEN(), no->fylke()}));
        } else if (auto ww = platform::objectAs<placeWW>(e)) {
            cell->textLabel()->setText(ww->stedsnavnEN());
            cell->detailTextLabel()->setText(
                format("%@, %@", {ww->stedstypeEN(), ww->landsnavnEN()}));
        }
    }
    cell->contentView()->setBackgroundColor(platform::Color::clearColor());
    return cell;
}
