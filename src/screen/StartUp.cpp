// The launch handler: builds the whole screen in code in a fixed order, picks the start
// place and requests its forecast; and the other life-cycle callbacks.
#include "adclients/StartClient.h"
#include "places/PlaceListFile.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/RunLoop.h"
#include "screen/Settings.h"
#include "screen/ViewTags.h"
#include "screen/tovoAppDelegate.h"

using platform::NSLog;

tovoAppDelegate::~tovoAppDelegate() = default;

// A null controller, or one of another class, leaves the field null. The launch handler then has
// no root view and skips its own addSubview calls.
void tovoAppDelegate::setViewController(std::shared_ptr<platform::ViewController> c) {
    viewController = std::dynamic_pointer_cast<tovoViewController>(c);
}

bool tovoAppDelegate::applicationDidFinishLaunchingWithOptions(platform::Application& app) {
    adclients::StartClient::start(app.setting(settings::kAdAppId));

    // Both request fields get a defined value before any forecast request; pickStartPlace replaces
    // the empty address when a place is saved.
    jsonMode = "norm";
    currentXMLString = "";

    // The result table is built first but joins the root view near the end, so that it lies in
    // front of the views added before it when a search shows it.
    resultTable = platform::TableView::make(platform::RectMake(280, 54, 190, 300));
    resultTable->setDelegate(this);
    resultTable->setDataSource(this);
    resultTable->setHidden(true);

    platform::ViewPtr root = viewController ? viewController->view() : nullptr;
    if (window && root) window->addSubview(root);

    // Must come before pickStartPlace, which chooses from the two lists loaded here.
    loadSavedPlaces();

    buildBackground();
    buildFavoriteBox();
    const auto recentsBox = buildRecentsBox();
    buildPressureBox();

    // The recents box was built above but is added only after the grid, since a later subview is
    // drawn over an earlier one.
    buildGrid();
    if (root) root->addSubview(recentsBox);
    buildDayStrip();

    buildHeader();
    buildCredit();
    buildExtremesLabels();
    buildSearchBar();
    buildRecentTable();

    if (window) window->makeKeyAndVisible();
    slideHeaderIn();

    tilesArray_.clear();
    setAllPlacesArray(readPlaceLists(platform::Bundle::mainBundle()));

    const bool hasStartPlace = pickStartPlace();
    createLoadingBox(hasStartPlace);

    createAddedFavOverlay();

    NSLog("Ended initialization");
    if (root) root->addSubview(resultTable);

    requestAd();

    // Once, with the header standing and the rest of the start done; what it reads reaches
    // the labels through the main loop.
    getWCP();
    return true;
}

// Copies name, county and address from the first favourite, or failing that from the first recent
// place. With neither, the current place stays unset, the search bar takes the focus so that the
// user can type one, and false tells the caller to request nothing.
bool tovoAppDelegate::pickStartPlace() {
    if (!favArray.empty()) {
        NSLog("HAS FAVES");
        const FavoritePtr& f = favArray.front();
        currentPlace = f->placeName();
        currentCounty = f->countyName();
        currentXMLString = f->xmlurl();
        return true;
    }
    if (!recentArray.empty()) {
        NSLog("HAS RECENTS");
        const aRecentObjectPtr& r = recentArray.front();
        currentPlace = r->placeName();
        currentCounty = r->countyName();
        currentXMLString = r->xmlurl();
        return true;
    }
    NSLog("NO FAVES");
    if (searchBar) searchBar->becomeFirstResponder();
    return false;
}

// Builds the box in both cases, because later requests need it, but fades it in and schedules the
// forecast only when there is a start place. Otherwise it stays enlarged and all but transparent.
void tovoAppDelegate::createLoadingBox(bool hasStartPlace) {
    auto spinner =
        platform::ActivityIndicatorView::make(platform::ActivityIndicatorStyle::WhiteLarge);
    spinner->setCenter({65, 65});
    spinner->setTag(tags::kLoadingSpinner);

    box = platform::ImageView::withImage(platform::Image::imageNamed("blank.png"));
    box->addSubview(spinner);
    spinner->startAnimating();
    box->setTransform(platform::AffineTransformMakeScale(1.3, 1.3));
    box->setAlpha(0.001);
    // The middle of the 1024 × 768 root view.
    box->setCenter({512, 384});
    if (viewController) viewController->view()->addSubview(box);

    if (!hasStartPlace) return;
    // Changes made between begin and commit are animated: the box shrinks from 1.3 to its normal
    // size and becomes opaque from 0.5 s to 0.9 s after this point.
    platform::View::beginAnimations();
    platform::View::setAnimationDelay(0.5);
    platform::View::setAnimationDuration(0.4);
    box->setTransform(platform::AffineTransformMakeScale(1, 1));
    box->setAlpha(1);
    platform::View::commitAnimations();
    // Due as the box starts to appear. The call is aimed at the delegate, so a change of the
    // search text within that half second cancels it along with the other delayed calls.
    platform::performSelectorAfterDelay(
        this, [this] { getTheForecast(); }, 0.5);
}

// Finds the spinner by its tag instead of keeping a field for it; callers must allow for null.
std::shared_ptr<platform::ActivityIndicatorView> tovoAppDelegate::loadingSpinner() const {
    if (!box) return nullptr;
    return std::dynamic_pointer_cast<platform::ActivityIndicatorView>(
        box->viewWithTag(tags::kLoadingSpinner));
}

void tovoAppDelegate::applicationWillResignActive(platform::Application& /*app*/) {}
void tovoAppDelegate::applicationDidBecomeActive(platform::Application& /*app*/) {}
void tovoAppDelegate::applicationDidReceiveMemoryWarning(platform::Application& /*app*/) {}

void tovoAppDelegate::applicationWillTerminate(platform::Application& app) {
    // Every change of the saved places is written when it happens: nothing is left to save.
    app.terminate(0);
}
