// The geocoding lookup of a text that matches no built-in place: the request to the
// geocoding service, started by the search.
#include "platform/Application.h"
#include "platform/MutableData.h"
#include "platform/Unicode.h"
#include "screen/Settings.h"
#include "screen/tovoAppDelegate.h"

void tovoAppDelegate::startLookup(const std::string& text) {
    const auto& app = platform::Application::sharedApplication();
    // The text is one query value: an "&", "=", "#" or "+" typed in a place name stays part
    // of the name instead of ending it.
    const std::string address =
        app.setting(settings::kGeocodingService) +
        "/maps/api/geocode/json?address=" + platform::percentEscapedQueryValue(text) +
        "&sensor=false";
    const platform::Text escaped =
        platform::stringByAddingPercentEscapes(address, platform::StringEncoding::UTF8);
    jsonMode = "lookup";
    responseData = platform::MutableData::data();
    startRequest(escaped, "lookup");
}
