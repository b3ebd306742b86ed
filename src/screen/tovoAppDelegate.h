// The application delegate: the one owner of the running system's state (every view of the
// screen, the current place, the period list, the place lists, saved places, request state).
//
// Its fields are declared here; its operations are defined in the folder of the subsystem
// that owns each concern, one file per concern:
//   screen/StartUp.cpp           the launch handler (it builds the screen in a fixed order),
//                                the start place, the loading box, the life-cycle callbacks
//   screen/Grid.cpp              the grid's views, built once at start-up, and the day strip
//   screen/GridFill.cpp          the grid fill after each forecast document, the first reveal
//   screen/FavouriteBox.cpp      the favourite box and its button, the star that makes the
//                                current place the favourite, the added-to-favourites overlay
//   screen/PressureBox.cpp       the pressure box and its fill after each grid fill
//   screen/MeteogramFlip.cpp     the meteogram view, built at each flip from the grid, and
//                                the flip back
//   screen/MeteogramDownload.cpp the blocking download of the meteogram image after the flip
//   screen/AdBanner.cpp          requestAd, which puts a fresh ad banner in front, and the
//                                banner's callbacks
//   places/ForecastRequest.cpp   the forecast request, the four connection callbacks and the
//                                completion that hands the document to its reader
//   places/SavedPlaces.cpp       saving the recent places and the favourite, and loading both
//                                at start-up
//   places/PlaceSearch.cpp       the type-ahead search at every change of the search text
//   places/GeocodingLookup.cpp   the lookup of a text that matches no built-in place
//   places/GeocodingAnswer.cpp   the completion's reading of a geocoding answer into places
//   places/Tables.cpp            the two tables: the "Last visited" table, the rows and cells
//                                of both, choosing a row, deleting a "Last visited" row
//   screen/RecentsBox.cpp        the recents box that holds the "Last visited" table
//   forecast/ExtremesDownload.cpp the extremes reader, started on a thread of its own
// Outside the class, forecast/XMLController.cpp (the forecast document reader) reaches the
// delegate through the application object: it appends to the period list, hands over the
// sunrise and sunset, and asks for the grid fill; forecast/WCPController.cpp (the extremes
// reader) writes the six extremes labels the same way, on the main thread. What the
// operations use besides: the place records and the reading of the built-in lists
// (places/PlaceListFile.cpp), the search keys of the places and the match rule
// (places/PlaceSearchKeys.cpp), the first-letter index (places/PlaceLetterIndex.cpp), the
// saved-place records' keyed coding (places/aRecentObject.cpp, places/Favorite.cpp), a grid
// tile's children (screen/GridTile.cpp) and its wind arrow (screen/WindArrowTable.cpp), the
// meteogram image's address (screen/MeteogramAddress.cpp), the settings of the build
// (screen/Settings.cpp), the root view controller (screen/tovoViewController.cpp), and the ad
// clients (adclients/), which are not the application's own.
// The tags by which one file finds views that another built are named in screen/ViewTags.h.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "adclients/BannerView.h"
#include "forecast/WeatherTile.h"
#include "forecast/XMLController.h"
#include "places/Favorite.h"
#include "places/PlaceLetterIndex.h"
#include "places/PlaceSearchKeys.h"
#include "places/aRecentObject.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/Application.h"
#include "platform/BackgroundThread.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/MutableData.h"
#include "platform/Object.h"
#include "platform/ScrollView.h"
#include "platform/SearchBar.h"
#include "platform/TableView.h"
#include "platform/Text.h"
#include "platform/URLConnection.h"
#include "platform/UserDefaults.h"
#include "platform/View.h"
#include "platform/Window.h"
#include "screen/tovoViewController.h"

class PlaceNO;
class placeWW;

class tovoAppDelegate : public platform::ApplicationDelegate,
                        public platform::URLConnectionDelegate,
                        public adclients::BannerViewDelegate,
                        public platform::SearchBarDelegate,
                        public platform::TableViewDataSource,
                        public platform::TableViewDelegate {
  public:
    tovoAppDelegate() = default;
    ~tovoAppDelegate() override;

    // Application life cycle (screen/StartUp.cpp).
    bool applicationDidFinishLaunchingWithOptions(platform::Application& app) override;
    void applicationWillResignActive(platform::Application& app) override;
    void applicationDidBecomeActive(platform::Application& app) override;
    void applicationDidReceiveMemoryWarning(platform::Application& app) override;
    void applicationWillTerminate(platform::Application& app) override;

    // Outlets of the main interface file (screen/StartUp.cpp).
    void setWindow(std::shared_ptr<platform::Window> w) override { window = std::move(w); }
    void setViewController(std::shared_ptr<platform::ViewController> c) override;

    // Accessors the readers call (forecast/XMLController.cpp).
    std::vector<WeatherTilePtr>& tilesArray() { return tilesArray_; }
    void setCurrentSunrise(platform::Text t) { currentSunrise = std::move(t); }
    void setCurrentSunset(platform::Text t) { currentSunset = std::move(t); }

    // Forecast request and completion (places/ForecastRequest.cpp).
    void getForecast();
    void getTheForecast();
    void connectionDidReceiveResponse(platform::URLConnection& c,
                                      const platform::URLResponse& r) override;
    void connectionDidReceiveData(platform::URLConnection& c, std::string_view data) override;
    void connectionDidFailWithError(platform::URLConnection& c, const platform::Error& e) override;
    void connectionDidFinishLoading(platform::URLConnection& c) override;
    // Starts the request of the address (absent: one that cannot be requested) in a mode.
    void startRequest(const platform::Text& address, const std::string& mode);

    // Saved places (places/SavedPlaces.cpp): the recent places and the favourite stored in
    // the user defaults, and the start-up's load of both lists, each empty when nothing usable
    // is stored.
    void saveRecent();
    void saveFav();
    void loadSavedPlaces();

    // Ad banner (screen/AdBanner.cpp): replaces the banner on screen with a new one and asks
    // for its ad; and what the current banner tells its delegate.
    void requestAd();
    void bannerViewDidReceiveAd(adclients::BannerView& banner) override;
    void bannerViewDidFailToReceiveAdWithError(adclients::BannerView& banner,
                                               const platform::Error& error) override;
    void bannerViewWillLeaveApplication(adclients::BannerView& banner) override;

    // The extremes in the header (forecast/ExtremesDownload.cpp): returns at once; a reader of
    // its own downloads and reads the document on another thread.
    void getWCP();

    // Geocoding lookup (places/GeocodingAnswer.cpp): the completion in mode "lookup" reads
    // the answer's text (absent when the bytes were not UTF-8) into the search results.
    void readGeocodingAnswer(const platform::Text& text);

    // Meteogram view (screen/MeteogramFlip.cpp, screen/MeteogramDownload.cpp).
    void gotoGraphView();
    void gotoGridView();
    void getMeteoGram();

    // Forecast grid: its views (screen/Grid.cpp), the fill and reveal (screen/GridFill.cpp).
    void buildGrid();
    void buildDayStrip();
    // Virtual so that a test can watch when a reader asks for the fill.
    virtual void populateGrid();
    void showGrid();

    // The screen's frame: background, header with logo, extremes labels and search bar, the
    // footer credit; and the two web links.
    void buildBackground();
    void buildHeader();
    void buildCredit();
    void buildExtremesLabels();
    void buildSearchBar();
    void slideHeaderIn();
    void gotoTOVO();
    void gotoBrontel();

    // Place search (places/PlaceSearch.cpp): every change of the search text by the user
    // cancels the delayed calls aimed at the delegate and searches.
    void searchBarTextDidChange(platform::SearchBar& searchBar,
                                const std::string& searchText) override;
    void doSearch();
    // The result table under the search bar, one row per result and seven at most in view,
    // reloaded: after a search and after the places of a lookup's answer.
    void fitResultTable();
    // The one row of the results while a lookup runs.
    static constexpr const char* kPlaceholderName = "Searching for location...";
    static std::shared_ptr<placeWW> placeholderRow();
    // The combined place list, and the search keys of its places made at once.
    void setAllPlacesArray(platform::ObjectList places);
    // The first-letter index the search uses: the generated one of the shipped lists, unless
    // lists of another size are searched (the benchmarks' larger lists).
    using LetterBlocks = std::function<const std::vector<PlaceLetterBlock>&(char32_t)>;
    void setPlaceLetterIndex(LetterBlocks blocksFor);

    // Geocoding lookup (places/GeocodingLookup.cpp): asks the geocoding service for the text,
    // in the mode "lookup", in place of any request still running.
    void startLookup(const std::string& text);
    // Ends a lookup still running, whose answer would replace newer results.
    void cancelLookup();

    // The two tables (places/Tables.cpp): the "Last visited" table built into the recents box,
    // the rows and cells of both, choosing a row, deleting a "Last visited" row.
    void buildRecentTable();
    int tableViewNumberOfRowsInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::TableViewCell> tableViewCellForRowAtIndexPath(
        platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(platform::TableView& tableView,
                                          const platform::IndexPath& indexPath) override;
    bool tableViewCanEditRowAtIndexPath(platform::TableView& tableView,
                                        const platform::IndexPath& indexPath) override;
    void tableViewCommitEditingStyleForRowAtIndexPath(
        platform::TableView& tableView, platform::TableViewCellEditingStyle style,
        const platform::IndexPath& indexPath) override;

    // The recents box (screen/RecentsBox.cpp), hidden, with its title; the start-up puts it on
    // the root view after the grid.
    std::shared_ptr<platform::ImageView> buildRecentsBox();

    // Favourite box (screen/FavouriteBox.cpp): built at start-up with the invisible button
    // over it; a tap on it requests the favourite's forecast. The star button (the sender) and
    // the grid fill of a place that bears the favourite's name (no sender) make the current
    // place the favourite; a star tap pops the added-to-favourites overlay in, and the fade
    // 1.0 s later takes it out.
    void buildFavoriteBox();
    void createAddedFavOverlay();
    void getFavForecast();
    void addToFav(const platform::ViewPtr& sender);
    void animateFavOut();

    // Pressure box (screen/PressureBox.cpp): built at start-up, filled from the first three
    // periods at the end of every grid fill.
    void buildPressureBox();
    void getBaro();

    // The views of the screen.
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<tovoViewController> viewController;
    platform::ViewPtr gridView;
    std::shared_ptr<platform::ScrollView> gridScroll;
    std::shared_ptr<platform::Label> gridTitleLabel;
    std::shared_ptr<platform::Label> d1Label, d2Label, d3Label, d4Label, d5Label, d6Label, d7Label;
    std::shared_ptr<platform::SearchBar> searchBar;
    std::shared_ptr<platform::TableView> resultTable;
    std::shared_ptr<platform::TableView> recentTableView;
    std::shared_ptr<platform::ImageView> favorite;
    std::shared_ptr<platform::ImageView> box;
    std::shared_ptr<platform::ImageView> abox;
    std::shared_ptr<platform::Label> warmestTempTextfield, wettestTextfield, coldestTempTextfield;
    std::shared_ptr<platform::Label> warmestNameTextfield, wettestNameTextfield,
        coldestNameTextfield;
    platform::ViewPtr meteoView;
    std::shared_ptr<platform::ImageView> mi;
    std::shared_ptr<adclients::BannerView> bannerView_;

    // The current place.
    platform::Text currentPlace;
    platform::Text currentCounty;
    platform::Text currentCountry;
    platform::Text currentCommune;
    platform::Text currentXMLString;
    platform::Text currentSunrise;
    platform::Text currentSunset;

    // Lists.
    std::vector<FavoritePtr> favArray;
    std::vector<aRecentObjectPtr> recentArray;
    std::shared_ptr<platform::UserDefaults> recentDefaults;
    platform::ObjectList allPlacesArray;
    platform::ObjectList searchArray;

    // Request state shared by the forecast request and the geocoding lookup.
    platform::Text jsonMode;
    std::shared_ptr<platform::MutableData> responseData;
    std::shared_ptr<XMLController> xmlcont;

  private:
    // screen/StartUp.cpp
    void createLoadingBox(bool hasStartPlace);
    bool pickStartPlace();
    // The loading box's spinner; null before the box is built.
    std::shared_ptr<platform::ActivityIndicatorView> loadingSpinner() const;
    // screen/Grid.cpp: the day label of a grid column (0 to 6), else null.
    std::shared_ptr<platform::Label> dayLabel(int column) const;
    // places/ForecastRequest.cpp
    bool isCurrentConnection(const platform::URLConnection& c) const;
    // places/Tables.cpp: a result row of either kind chosen.
    void chooseResult(const std::shared_ptr<PlaceNO>& no, const std::shared_ptr<placeWW>& ww);

    std::vector<WeatherTilePtr> tilesArray_;
    // places/PlaceSearch.cpp: the keys of allPlacesArray's places, and the index searched.
    PlaceSearchKeys allPlacesKeys_;
    LetterBlocks letterBlocks_;
    // The mode the current request was started with: its answer is read in that mode.
    std::string currentConnectionMode_;
    // The connection whose answer the buffer serves: the one started last.
    std::weak_ptr<platform::URLConnection> currentConnection_;
    // The extremes readers still running, and those done since the last start. Last, so that
    // the delegate's end waits for them before anything else goes.
    std::vector<std::unique_ptr<platform::BackgroundThread>> extremesReaders_;
};
