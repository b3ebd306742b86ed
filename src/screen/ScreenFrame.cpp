// The fixed frame of the screen, built once at start-up: the background with the maker's
// logo, the header (logo button, extremes labels, search bar) that slides in from above, the
// footer credit; and the two web links that open a site in the system browser.
#include "screen/ScreenFrame.h"

#include <algorithm>

#include "platform/ClassRegistry.h"
#include "screen/Settings.h"
#include "screen/ViewTags.h"
#include "screen/tovoAppDelegate.h"

using platform::Color;
using platform::Font;
using platform::RectMake;

namespace {

const platform::Rect kHeaderAbove = RectMake(0, -125, 1024, 125);
const platform::Rect kHeaderInPlace = RectMake(0, 0, 1024, 125);

// The extremes label fields in the order they are built, with their frames in the header.
using LabelField = std::shared_ptr<platform::Label> tovoAppDelegate::*;
struct ExtremesLabel {
    LabelField field;
    platform::Rect frame;
};
const ExtremesLabel kExtremesLabels[6] = {
    {&tovoAppDelegate::warmestTempTextfield, RectMake(555, 18, 40, 20)},
    {&tovoAppDelegate::wettestTextfield, RectMake(555, 38, 47, 20)},
    {&tovoAppDelegate::coldestTempTextfield, RectMake(555, 58, 40, 20)},
    {&tovoAppDelegate::warmestNameTextfield, RectMake(605, 18, 150, 20)},
    {&tovoAppDelegate::wettestNameTextfield, RectMake(605, 38, 150, 20)},
    {&tovoAppDelegate::coldestNameTextfield, RectMake(605, 58, 150, 20)},
};

platform::ViewPtr rootView(const std::shared_ptr<tovoViewController>& controller) {
    return controller ? controller->view() : nullptr;
}

platform::ViewPtr header(const std::shared_ptr<tovoViewController>& controller) {
    auto root = rootView(controller);
    return root ? root->viewWithTag(tags::kHeader) : nullptr;
}

void openSetting(const char* key, const std::string& path) {
    auto& app = platform::Application::sharedApplication();
    // Whether a browser could be opened is not looked at: the screen stays as it is.
    app.openURL(platform::URL::URLWithString(app.setting(key) + path));
}

}  // namespace

void removeFirstSubviewOfClassNamed(platform::View& parent, const std::string& className) {
    const platform::Class* cls = platform::NSClassFromString(className);
    if (cls == nullptr) return;
    const auto& subviews = parent.subviews();
    const auto found =
        std::find_if(subviews.begin(), subviews.end(),
                     [cls](const platform::ViewPtr& v) { return v->isKindOfClass(cls); });
    if (found == subviews.end()) return;
    (*found)->removeFromSuperview();
}

void tovoAppDelegate::buildBackground() {
    auto background = platform::ImageView::withImage(platform::Image::imageNamed("back.png"));
    background->setTag(tags::kBackground);
    background->setUserInteractionEnabled(false);
    auto logo = platform::ImageView::withImage(platform::Image::imageNamed("brontelApp2.png"));
    logo->setCenter({512, 370});
    background->addSubview(logo);
    if (auto root = rootView(viewController)) root->addSubview(background);
}

void tovoAppDelegate::buildHeader() {
    auto headerView = platform::ImageView::make(kHeaderAbove);
    headerView->setImage(platform::Image::imageNamed("header.png"));
    headerView->setContentMode(platform::ContentMode::ScaleToFill);
    // Its logo button and search bar take touches through it.
    headerView->setUserInteractionEnabled(true);
    headerView->setTag(tags::kHeader);
    if (auto root = rootView(viewController)) root->addSubview(headerView);

    auto logo = platform::Button::make(RectMake(915, 63, 95, 21));
    logo->setImage(platform::Image::imageNamed("brontelapp.png"));
    logo->addTarget(this, [this](const platform::ViewPtr& /*sender*/) { gotoBrontel(); });
    headerView->addSubview(logo);
}

void tovoAppDelegate::buildCredit() {
    auto& app = platform::Application::sharedApplication();
    auto credit = platform::Button::make(RectMake(240, 725, 600, 21));
    credit->setTitle("Weather forecast from " + app.setting(settings::kForecastSiteName) +
                     ", delivered by " + app.setting(settings::kForecastOperators));
    credit->setTitleFont(Font::boldSystemFontOfSize(11));
    credit->setTitleColor(Color::lightGrayColor());
    credit->addTarget(this, [this](const platform::ViewPtr& /*sender*/) { gotoTOVO(); });
    if (auto root = rootView(viewController)) root->addSubview(credit);
}

void tovoAppDelegate::buildExtremesLabels() {
    auto headerView = header(viewController);
    for (const ExtremesLabel& l : kExtremesLabels) {
        auto label = platform::Label::make(l.frame);
        label->setFont(Font::boldSystemFontOfSize(11));
        label->setBackgroundColor(Color::clearColor());
        label->setText("");
        this->*l.field = label;
        if (headerView) headerView->addSubview(label);
    }
}

void tovoAppDelegate::buildSearchBar() {
    searchBar = platform::SearchBar::make(RectMake(250, 30, 250, 40));
    searchBar->setDelegate(this);
    // Only the field shows, over the header image.
    removeFirstSubviewOfClassNamed(*searchBar, "UISearchBarBackground");
    if (auto headerView = header(viewController)) headerView->addSubview(searchBar);
}

void tovoAppDelegate::slideHeaderIn() {
    auto headerView = header(viewController);
    if (!headerView) return;
    platform::View::beginAnimations();
    platform::View::setAnimationDuration(0.5);
    headerView->setFrame(kHeaderInPlace);
    platform::View::commitAnimations();
}

void tovoAppDelegate::gotoTOVO() {
    openSetting(settings::kForecastSite, "/");
}

void tovoAppDelegate::gotoBrontel() {
    openSetting(settings::kMakerSite, "");
}
