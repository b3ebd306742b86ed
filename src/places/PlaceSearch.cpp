// The type-ahead place search: at every change of the search text, the places of the
// built-in lists whose name begins with it, found in the block of its first letter, or, when
// none does, the placeholder row while the text is looked up on the geocoding service.
#include <algorithm>

#include "places/PlaceListFile.h"
#include "places/PlaceSearchKeys.h"
#include "places/placeWW.h"
#include "platform/Log.h"
#include "platform/RunLoop.h"
#include "platform/SearchBar.h"
#include "platform/TableView.h"
#include "platform/Unicode.h"
#include "screen/tovoAppDelegate.h"

using platform::NSLog;

namespace {

constexpr size_t kMaxResults = 50;
// The result table under the search bar: one row per result, seven at most in view.
constexpr double kResultTableX = 280;
constexpr double kResultTableY = 65;
constexpr double kResultTableWidth = 190;
constexpr double kResultTableMaxHeight = 308;

}  // namespace

std::shared_ptr<placeWW> tovoAppDelegate::placeholderRow() {
    auto row = std::make_shared<placeWW>();
    row->setStedsnavnEN(std::string(kPlaceholderName));
    row->setStedstypeEN("");
    row->setLandsnavnEN("");
    return row;
}

void tovoAppDelegate::setAllPlacesArray(platform::ObjectList places) {
    allPlacesArray = std::move(places);
    // Once per record here, so that no keystroke converts a name.
    allPlacesKeys_ = PlaceSearchKeys(allPlacesArray);
}

void tovoAppDelegate::setPlaceLetterIndex(LetterBlocks blocksFor) {
    letterBlocks_ = std::move(blocksFor);
}

void tovoAppDelegate::searchBarTextDidChange(platform::SearchBar& /*searchBar*/,
                                             const std::string& /*searchText*/) {
    platform::cancelPreviousPerformRequestsWithTarget(this);
    doSearch();
}

void tovoAppDelegate::doSearch() {
    const std::string text = searchBar ? searchBar->text() : std::string();
    if (text.empty() || text == " " || text == "  ") {
        if (resultTable) resultTable->setHidden(true);
        return;
    }
    searchArray = {};
    const std::string lower = platform::lowercaseString(text);
    // The first letter as one character, however it was typed (a letter and its combining
    // mark are the letter).
    const char32_t first = platform::firstCodePoint(platform::precomposedString(lower));
    const auto& blocks = letterBlocks_ ? letterBlocks_(first) : PlaceLetterIndex::blocksFor(first);
    searchArray = placesMatching(allPlacesArray, allPlacesKeys_, blocks,
                                 platform::canonicalSearchKey(lower), kMaxResults);
    if (resultTable) resultTable->setHidden(false);
    if (!searchArray.empty()) {
        jsonMode = "norm";
        // The lookup of an earlier keystroke would put its places in place of these.
        cancelLookup();
    } else {
        NSLog("start internet lookup");
        searchArray.push_back(placeholderRow());
        startLookup(text);
    }
    fitResultTable();
}

void tovoAppDelegate::fitResultTable() {
    if (!resultTable) return;
    const double height =
        std::min(static_cast<double>(searchArray.size()) * platform::TableView::kDefaultRowHeight,
                 kResultTableMaxHeight);
    resultTable->setFrame(
        platform::RectMake(kResultTableX, kResultTableY, kResultTableWidth, height));
    resultTable->reloadData();
}
