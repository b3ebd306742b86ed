// The two tables the application delegate serves: the search results under the search bar
// and the "Last visited" places in the recents box. Each callback tells them apart by the
// table it is given, the "Last visited" table first. Choosing a row makes its place the
// current place and requests its forecast; a chosen result also becomes the newest recent
// place. A "Last visited" row can be deleted.
#include "places/PlaceNO.h"
#include "places/placeWW.h"
#include "platform/Log.h"
#include "platform/TableView.h"
#include "screen/ViewTags.h"
#include "screen/tovoAppDelegate.h"

using platform::Color;
using platform::Font;
using platform::format;
using platform::NSLog;
using platform::textEquals;

namespace {

constexpr const char* kCellIdentifier = "SimpleTableIdentifier";

template <class List>
std::shared_ptr<typename List::value_type::element_type> entryAt(const List& list,
                                                                 const platform::IndexPath& p) {
    if (p.row < 0 || static_cast<size_t>(p.row) >= list.size()) return nullptr;
    return list[static_cast<size_t>(p.row)];
}

}  // namespace

void tovoAppDelegate::buildRecentTable() {
    recentTableView = platform::TableView::make(platform::RectMake(37, 76, 268, 203));
    recentTableView->setDelegate(this);
    recentTableView->setDataSource(this);
    recentTableView->setBackgroundColor(Color::clearColor());
    platform::ViewPtr root = viewController ? viewController->view() : nullptr;
    if (auto box = root ? root->viewWithTag(tags::kRecentsBox) : nullptr)
        box->addSubview(recentTableView);
}

int tovoAppDelegate::tableViewNumberOfRowsInSection(platform::TableView& tableView,
                                                    int /*section*/) {
    if (&tableView == recentTableView.get()) return static_cast<int>(recentArray.size());
    if (&tableView == resultTable.get()) return static_cast<int>(searchArray.size());
    return 0;
}

std::shared_ptr<platform::TableViewCell> tovoAppDelegate::tableViewCellForRowAtIndexPath(
    platform::TableView& tableView, const platform::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell)
        cell =
            platform::TableViewCell::make(platform::TableViewCellStyle::Subtitle, kCellIdentifier);
    // A reused cell may still show the star of the row it showed before.
    const platform::ViewPtr& content = cell->contentView();
    std::vector<platform::ViewPtr> stars;
    for (const auto& v : content->subviews()) {
        if (v->tag() == tags::kRecentStar) stars.push_back(v);
    }
    for (const auto& star : stars) star->removeFromSuperview();

    if (&tableView == recentTableView.get()) {
        if (auto r = entryAt(recentArray, indexPath)) {
            cell->textLabel()->setText(r->placeName());
            cell->textLabel()->setFont(Font::boldSystemFontOfSize(13));
            cell->textLabel()->setTextColor(Color::darkGrayColor());
            cell->detailTextLabel()->setText(format("%@, %@", {r->placetype(), r->countyName()}));
            cell->detailTextLabel()->setFont(Font::systemFontOfSize(11));
            cell->detailTextLabel()->setTextColor(Color::lightGrayColor());
            const FavoritePtr fav = favArray.empty() ? nullptr : favArray.front();
            if (fav && textEquals(r->placeName(), fav->placeName()) &&
                textEquals(r->countyName(), fav->countyName())) {
                auto star = platform::ImageView::make(platform::RectMake(245, 12, 18, 17));
                star->setImage(platform::Image::imageNamed("fav2.png"));
                star->setTag(tags::kRecentStar);
                content->addSubview(star);
            }
        }
    } else if (&tableView == resultTable.get()) {
        if (auto e = entryAt(searchArray, indexPath)) {
            cell->textLabel()->setFont(Font::boldSystemFontOfSize(12));
            cell->detailTextLabel()->setFont(Font::boldSystemFontOfSize(10));
            if (auto no = platform::objectAs<PlaceNO>(e)) {
                cell->textLabel()->setText(no->stedsnavnEN());
                cell->detailTextLabel()->setText(
                    format("%@, %@", {no->stedstypeEN(), no->fylke()}));
            } else if (auto ww = platform::objectAs<placeWW>(e)) {
                cell->textLabel()->setText(ww->stedsnavnEN());
                cell->detailTextLabel()->setText(
                    format("%@, %@", {ww->stedstypeEN(), ww->landsnavnEN()}));
            }
        }
    }
    content->setBackgroundColor(Color::clearColor());

    // From the back: the background, the header, the grid, the banner and the result table,
    // then every other view in its order.
    if (platform::ViewPtr root = viewController ? viewController->view() : nullptr) {
        root->sendSubviewToBack(resultTable);
        root->sendSubviewToBack(bannerView_);
        root->sendSubviewToBack(gridView);
        root->sendSubviewToBack(root->viewWithTag(tags::kHeader));
        root->sendSubviewToBack(root->viewWithTag(tags::kBackground));
    }
    return cell;
}

void tovoAppDelegate::tableViewDidSelectRowAtIndexPath(platform::TableView& tableView,
                                                       const platform::IndexPath& indexPath) {
    jsonMode = "norm";
    bool keepsKeyboard = false;
    if (&tableView == recentTableView.get()) {
        if (auto r = entryAt(recentArray, indexPath)) {
            currentPlace = r->placeName();
            currentCounty = r->countyName();
            currentCountry = r->countryName();
            currentCommune = r->communeName();
            currentXMLString = r->xmlurl();
            getForecast();
        }
    } else if (&tableView == resultTable.get()) {
        if (auto e = entryAt(searchArray, indexPath)) {
            const auto no = platform::objectAs<PlaceNO>(e);
            const auto ww = no ? nullptr : platform::objectAs<placeWW>(e);
            const platform::Text& name = no   ? no->stedsnavnEN()
                                         : ww ? ww->stedsnavnEN()
                                              : platform::Text();
            if (textEquals(name, std::string(kPlaceholderName))) {
                NSLog("Do Nothing");
                keepsKeyboard = true;
            } else if (no || ww) {
                chooseResult(no, ww);
            }
        }
    }

    if (resultTable) resultTable->setHidden(true);
    if (keepsKeyboard) {
        NSLog("Do Nothing");
    } else if (searchBar) {
        searchBar->resignFirstResponder();
    }
    requestAd();
}

// The chosen result (a place in Norway or abroad) becomes the current place and the newest
// recent place, and its forecast is requested.
void tovoAppDelegate::chooseResult(const std::shared_ptr<PlaceNO>& no,
                                   const std::shared_ptr<placeWW>& ww) {
    const platform::Text& enXML = no ? no->enXML() : ww->enXML();
    currentPlace = no ? no->stedsnavnEN() : ww->stedsnavnEN();
    currentCommune = no ? no->kommune() : platform::Text("");
    currentCounty = no ? no->fylke() : ww->landsnavnEN();
    currentCountry = no ? platform::Text("Norway") : ww->landsnavnEN();
    currentXMLString = enXML;
    if (searchBar) searchBar->setText(currentPlace);

    auto r = std::make_shared<aRecentObject>();
    r->setPlaceName(currentPlace);
    r->setCountyName(currentCounty);
    r->setCommuneName(currentCommune);
    r->setCountryName(currentCountry);
    r->setXmlurl(enXML);
    r->setPlacetype(no ? no->stedstypeEN() : ww->stedstypeEN());
    if (no) NSLog("ENXMLLLLLLL: %@", {enXML});

    // The same place stands in the list once: its entry goes before the new one is put first.
    // A null field equals nothing, so an entry with one is never taken for the new place.
    for (auto it = recentArray.begin(); it != recentArray.end(); ++it) {
        const aRecentObject& old = **it;
        if (textEquals(old.placeName(), currentPlace) &&
            textEquals(old.countyName(), currentCounty) &&
            textEquals(old.countryName(), currentCountry) &&
            textEquals(old.communeName(), currentCommune)) {
            recentArray.erase(it);
            break;
        }
    }
    if (no) NSLog("recentarray count: %i", {recentArray.size()});

    const bool wasEmpty = recentArray.empty();
    recentArray.insert(recentArray.begin(), r);
    if (wasEmpty) {
        NSLog("added to recents: %i", {recentArray.size()});
    } else {
        NSLog("RECENT CRASH IMMINENT?");
    }
    if (no) NSLog("did complete press");
    saveRecent();

    if (searchBar) searchBar->resignFirstResponder();
    if (resultTable) resultTable->setHidden(true);
    NSLog("Completed IFs");
    jsonMode = "norm";
    getForecast();
}

bool tovoAppDelegate::tableViewCanEditRowAtIndexPath(platform::TableView& /*tableView*/,
                                                     const platform::IndexPath& /*indexPath*/) {
    // The delegate commits edits of both tables, so both offer to delete a row.
    return true;
}

void tovoAppDelegate::tableViewCommitEditingStyleForRowAtIndexPath(
    platform::TableView& tableView, platform::TableViewCellEditingStyle /*style*/,
    const platform::IndexPath& indexPath) {
    if (&tableView != recentTableView.get()) return;
    if (!entryAt(recentArray, indexPath)) return;
    recentArray.erase(recentArray.begin() + indexPath.row);
    saveRecent();
    recentTableView->reloadData();
}
