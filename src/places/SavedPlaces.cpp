// Saved places: the recent places and the favourite survive a restart, stored in the user
// defaults when they change and loaded by the start-up.
#include "places/SavedPlaces.h"

#include "places/Favorite.h"
#include "places/aRecentObject.h"
#include "platform/KeyedArchiver.h"
#include "platform/Log.h"
#include "platform/TableView.h"
#include "screen/tovoAppDelegate.h"

using platform::NSLog;

// The initialiser of the static runs on the first call only. unarchiveSavedList calls this before
// it decodes, so the classes are known in time whichever list is read first.
void registerSavedPlaceClasses() {
    static const bool registered = [] {
        platform::KeyedUnarchiver::setClass<aRecentObject>();
        platform::KeyedUnarchiver::setClass<Favorite>();
        return true;
    }();
    (void)registered;
}

namespace {
template <class T>
platform::DataPtr archiveOf(const std::vector<std::shared_ptr<T>>& list) {
    return platform::Data::dataWithBytes(platform::KeyedArchiver::archivedDataWithRootObject(list));
}
}  // namespace

// Stores the whole list anew, so callers change recentArray first. The reload keeps the table's
// rows in step with the array.
void tovoAppDelegate::saveRecent() {
    NSLog("Save recent");
    platform::UserDefaults::standardUserDefaults()->setObjectForKey(archiveOf(recentArray),
                                                                    kRecentPlacesKey);
    if (recentTableView) recentTableView->reloadData();
    NSLog("Synced");
}

void tovoAppDelegate::saveFav() {
    platform::UserDefaults::standardUserDefaults()->setObjectForKey(archiveOf(favArray),
                                                                    kFavouriteKey);
}

// A list is taken whole or not at all: one record of another class makes unarchiveSavedList return
// nothing, and the array starts empty. Loading writes nothing back, so the stored value stays
// until the next save.
void tovoAppDelegate::loadSavedPlaces() {
    recentDefaults = platform::UserDefaults::standardUserDefaults();
    const platform::ObjectPtr recentData = recentDefaults->objectForKey(kRecentPlacesKey);
    if (!recentData) {
        NSLog("init recentarray");
        recentArray = {};
    } else if (auto recents = unarchiveSavedList<aRecentObject>(recentData);
               !recents || recents->empty()) {
        NSLog("no Recents");
        recentArray = {};
    } else {
        NSLog("Recentdata found");
        recentArray = std::move(*recents);
    }

    // Without a readable list favArray becomes empty, which the recents table takes as no
    // favourite; it looks at the front entry only.
    auto favs = unarchiveSavedList<Favorite>(recentDefaults->objectForKey(kFavouriteKey));
    favArray = favs ? std::move(*favs) : std::vector<FavoritePtr>{};
}
