// The recents box: the frame of the "Last visited" table beside the grid, built at start-up
// with its title and hidden until the first forecast is shown.
#include "screen/BoxLabel.h"
#include "screen/ViewTags.h"
#include "screen/tovoAppDelegate.h"

std::shared_ptr<platform::ImageView> tovoAppDelegate::buildRecentsBox() {
    auto box = platform::ImageView::withImage(platform::Image::imageNamed("recentBox.png"));
    box->setUserInteractionEnabled(true);
    box->setFrame(platform::RectMake(-27, 224, 346, 324));
    box->setTag(tags::kRecentsBox);
    box->setHidden(true);
    addBoxLabel(*box, 0, platform::RectMake(95, 40, 150, 30),
                platform::Font::boldSystemFontOfSize(16), platform::Color::whiteColor(),
                platform::TextAlignment::Center, "Last visited");
    return box;
}
