// The meteogram image, fetched while the main thread waits (as the delayed call after the
// flip), and shown in the meteogram view's image area.
#include "platform/Download.h"
#include "screen/MeteogramAddress.h"
#include "screen/tovoAppDelegate.h"

// Nothing else runs until the download is over: a server that does not answer holds the
// window for the download's time limit (the platform's 60 s), no longer. A failure, or data
// that is no image, leaves the area gray until the next flip fetches again.
void tovoAppDelegate::getMeteoGram() {
    const platform::Text address = MeteogramAddress(currentXMLString);
    const auto url = address ? platform::URL::URLWithString(*address) : std::nullopt;
    const auto data = url ? platform::dataWithContentsOfURL(*url) : std::nullopt;
    if (mi) mi->setImage(data ? platform::Image::imageWithData(*data) : nullptr);
}
