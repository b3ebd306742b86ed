// The favourite box: built at start-up with the invisible button over it, a tap on it that
// requests the favourite's forecast, the star that makes the current place the favourite and
// shows its first period in the box, and the added-to-favourites overlay's pop-in and fade.
#include "platform/Log.h"
#include "platform/RunLoop.h"
#include "platform/TableView.h"
#include "platform/TextView.h"
#include "screen/BoxLabel.h"
#include "screen/GridTile.h"
#include "screen/ViewTags.h"
#include "screen/WindArrowTable.h"
#include "screen/tovoAppDelegate.h"

using platform::Color;
using platform::Font;
using platform::format;
using platform::NSLog;
using platform::RectMake;
using platform::TextAlignment;

namespace {

// The image view counterpart of addBoxLabel. It starts without a picture; addToFav finds it by its
// tag and sets one.
std::shared_ptr<platform::ImageView> addBoxImageView(platform::View& box, int tag,
                                                     platform::Rect frame) {
    auto view = platform::ImageView::make(frame);
    view->setBackgroundColor(Color::clearColor());
    view->setTag(tag);
    box.addSubview(view);
    return view;
}

// Finds a tagged view in the box as the wanted type. The result is null when the box is not built,
// no view has the tag, or the view is of another type, so callers test it before use.
template <class V>
std::shared_ptr<V> boxChild(const std::shared_ptr<platform::ImageView>& box, int tag) {
    return box ? std::dynamic_pointer_cast<V>(box->viewWithTag(tag)) : nullptr;
}

}  // namespace

// Builds the box and its parts once, with the value labels empty. Apart from the box itself no
// part is kept in a member: addToFav reaches them by tag, so a tag changed here must match there.
// Without a view controller the box is still built but not put on screen.
void tovoAppDelegate::buildFavoriteBox() {
    platform::ViewPtr root = viewController ? viewController->view() : nullptr;

    favorite = platform::ImageView::withImage(platform::Image::imageNamed("favoriteBox.png"));
    favorite->setUserInteractionEnabled(true);
    // Must come before the button is made, since the button takes over this frame. The box starts
    // 27 points left of the root's edge and ends at 319.
    favorite->setFrame(RectMake(-27, 122, 346, 161));
    favorite->setTag(tags::kFavoriteBox);
    if (root) root->addSubview(favorite);

    // On the root view, not in the box: it answers taps while the box is still hidden.
    auto button = platform::Button::make(favorite->frame());
    button->addTarget(this, [this](const platform::ViewPtr& /*sender*/) { getFavForecast(); });
    if (root) root->addSubview(button);

    auto& box = *favorite;
    // The title never changes, so it gets tag 0 instead of one to be looked up by.
    addBoxLabel(box, 0, RectMake(92, 35, 157, 30), Font::boldSystemFontOfSize(16),
                Color::darkGrayColor(), TextAlignment::Center, "My Favorite Place");

    auto hint = platform::TextView::make(RectMake(45, 62, 250, 50));
    // The hint is plain text to read, so editing and touches are both turned off.
    hint->setEditable(false);
    hint->setUserInteractionEnabled(false);
    hint->setBackgroundColor(Color::clearColor());
    hint->setFont(Font::fontWithName("Arial", 14));
    hint->setTextAlignment(TextAlignment::Center);
    hint->setText("click the star in the lower left corner to set as favorite");
    hint->setTag(tags::kFavoriteHint);
    box.addSubview(hint);

    // Stands at the same place as the hint, (45, 62), in the box's own coordinates. The two do not
    // clash because this text is empty until addToFav hides the hint and fills it.
    addBoxLabel(box, tags::kFavoriteName, RectMake(45, 62, 167, 23), Font::boldSystemFontOfSize(14),
                Color::blackColor(), TextAlignment::Left, "");
    addBoxLabel(box, tags::kFavoriteTimeSpan, RectMake(240, 67, 73, 18),
                Font::fontWithName("Arial", 10), Color::blackColor(), TextAlignment::Left, "");
    // Red is only the starting colour; addToFav sets it from the temperature.
    addBoxLabel(box, tags::kFavoriteTemperature, RectMake(65, 72, 66, 58),
                Font::boldSystemFontOfSize(36), Color::redColor(), TextAlignment::Left, "");
    addBoxLabel(box, tags::kFavoriteWindSpeed, RectMake(220, 87, 60, 18),
                Font::fontWithName("Arial", 10), Color::darkGrayColor(), TextAlignment::Right, "");
    addBoxLabel(box, tags::kFavoritePrecipitation, RectMake(220, 98, 60, 18),
                Font::fontWithName("Arial", 10), Color::darkGrayColor(), TextAlignment::Right, "");
    addBoxImageView(box, tags::kFavoriteSymbol, RectMake(120, 75, 48, 48));
    addBoxImageView(box, tags::kFavoriteWindArrow, RectMake(180, 75, 48, 48));
}

void tovoAppDelegate::createAddedFavOverlay() {
    abox = platform::ImageView::withImage(platform::Image::imageNamed("addedFav.png"));
    // Fully transparent until the star is tapped. The same view is reused for each pop-in.
    abox->setAlpha(0);
    if (viewController) viewController->view()->addSubview(abox);
}

void tovoAppDelegate::getFavForecast() {
    // Without a favourite a tap on the box does nothing.
    if (favArray.empty()) return;
    NSLog("getfavforecast");
    const FavoritePtr f = favArray.front();
    // getForecast takes no arguments and works from these members, so they are set first. They
    // also become the current place, which a later tap on the star would store.
    currentPlace = f->placeName();
    currentCounty = f->countyName();
    // addToFav stores no country in a favourite, so the one left from the previous place is
    // cleared instead of being shown with this one.
    currentCountry = "";
    currentCommune = f->communeName();
    currentXMLString = f->xmlurl();
    getForecast();
}

// Makes the current place the only favourite, fills the box and saves. Only the star button brings
// up the overlay; with a null sender or any other view the rest still runs.
void tovoAppDelegate::addToFav(const platform::ViewPtr& sender) {
    if (sender && sender->tag() == tags::kStarButton) {
        if (abox) {
            // Size, alpha and centre are set outside the animation block, so they take effect at
            // once and give the pop-in its start: 1.3 times the size and nearly transparent. This
            // also undoes the 0.6 scale left by the last fade.
            abox->setTransform(platform::AffineTransformMakeScale(1.3, 1.3));
            abox->setAlpha(0.001);
            abox->setCenter({512, 384});
            // Added again, so that it stands in front of every other view.
            if (viewController) viewController->view()->addSubview(abox);
            // The changes up to the commit run as one animation of 0.2 seconds, down to normal
            // size and up to full alpha.
            platform::View::beginAnimations();
            platform::View::setAnimationDuration(0.2);
            abox->setTransform(platform::AffineTransformMakeScale(1, 1));
            abox->setAlpha(1);
            platform::View::commitAnimations();
        }
        // Counted from the tap, not from the end of the pop-in.
        platform::performSelectorAfterDelay(
            this, [this] { animateFavOut(); }, 1.0);
    }

    if (auto hint = boxChild<platform::View>(favorite, tags::kFavoriteHint)) hint->setHidden(true);

    // A new object each time, holding the same four values that getFavForecast reads back.
    auto fav = std::make_shared<Favorite>();
    fav->setPlaceName(currentPlace);
    fav->setCountyName(currentCounty);
    fav->setXmlurl(currentXMLString);
    fav->setCommuneName(currentCommune);

    // Each of these may be null, and each is tested before use, so the favourite is stored even
    // when the box is not there.
    auto name = boxChild<platform::Label>(favorite, tags::kFavoriteName);
    auto span = boxChild<platform::Label>(favorite, tags::kFavoriteTimeSpan);
    auto temperature = boxChild<platform::Label>(favorite, tags::kFavoriteTemperature);
    auto wind = boxChild<platform::Label>(favorite, tags::kFavoriteWindSpeed);
    auto precipitation = boxChild<platform::Label>(favorite, tags::kFavoritePrecipitation);
    auto symbol = boxChild<platform::ImageView>(favorite, tags::kFavoriteSymbol);
    auto arrow = boxChild<platform::ImageView>(favorite, tags::kFavoriteWindArrow);

    // The name comes from the new favourite, not from a tile, so it is right even before a
    // forecast has arrived.
    if (name) name->setText(fav->placeName());
    if (tilesArray_.empty()) {
        // No forecast to show (one is loading, or the request failed): the box names the new
        // favourite and shows no values of a forecast that is not its own. The fill of its
        // forecast shows them.
        for (const auto& label : {span, temperature, wind, precipitation}) {
            if (label) label->setText("");
        }
        if (symbol) symbol->setImage(nullptr);
        if (arrow) arrow->setImage(nullptr);
    } else {
        // The box shows the first tile only, worded by GridTile's own helpers so that it reads
        // like the grid.
        const WeatherTile& w = *tilesArray_.front();
        if (span) span->setText(GridTile::timeSpan(w));
        if (temperature) {
            temperature->setText(GridTile::temperatureText(w));
            temperature->setTextColor(GridTile::temperatureColor(w.temperature));
        }
        // Without a wind speed the label is emptied, so no bare unit or old value stays in it.
        if (wind) wind->setText(w.windSpeed ? format("%@ m/s", {w.windSpeed}) : std::string());
        if (arrow) WindArrowTable::showWind(*arrow, w.windSpeed, w.windDirection);
        if (precipitation) precipitation->setText(GridTile::precipitationAmount(w));
        if (symbol) symbol->setImage(platform::Image::imageNamed(w.weatherImage.value_or("")));
    }

    // Replaces the whole list, so there is one favourite at most, the front one that
    // getFavForecast reads. It comes before the save and the table's reload so that both follow
    // the change.
    favArray = {fav};
    saveFav();
    if (recentTableView) recentTableView->reloadData();
}

// Called one second after the tap. With a pop-in of 0.2 seconds the overlay stands at full size
// for about 0.8, then shrinks and fades until about 1.2. It stays in the view tree, transparent,
// until the next tap.
void tovoAppDelegate::animateFavOut() {
    if (!abox) return;
    platform::View::beginAnimations();
    platform::View::setAnimationDuration(0.2);
    abox->setTransform(platform::AffineTransformMakeScale(0.6, 0.6));
    abox->setAlpha(0);
    platform::View::commitAnimations();
}
