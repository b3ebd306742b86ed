// The extremes in the header: one reader for each call, on a thread of its own.
#include <algorithm>

#include "forecast/WCPController.h"
#include "platform/Application.h"
#include "screen/Settings.h"
#include "screen/tovoAppDelegate.h"

// The reader blocks its thread for the whole download, up to the download's time limit: on
// the main thread a slow service would freeze the window for that long. The address is read
// here, on the main thread, which owns the settings; the reader hands its label writes back.
void tovoAppDelegate::getWCP() {
    const std::string address =
        platform::Application::sharedApplication().setting(settings::kForecastApiHost) +
        "/weatherapi/extremeswwc/1.0/";
    std::erase_if(extremesReaders_, [](const auto& t) { return t->isFinished(); });
    extremesReaders_.push_back(std::make_unique<platform::BackgroundThread>(
        [address] { WCPController::loadXMLByURL(address); }));
}
