// The forecast request of the current place, the four callbacks of every connection the
// delegate starts, and the completion that hands a forecast document to its reader.
#include "platform/Log.h"
#include "platform/TableView.h"
#include "platform/URL.h"
#include "platform/Unicode.h"
#include "screen/tovoAppDelegate.h"

using platform::format;
using platform::NSLog;

void tovoAppDelegate::getForecast() {
    if (gridTitleLabel)
        gridTitleLabel->setText(format("Forecast for %@, %@", {currentPlace, currentCounty}));

    platform::View::beginAnimations();
    platform::View::setAnimationDuration(0.4);
    if (gridScroll) gridScroll->setAlpha(0);
    platform::View::commitAnimations();

    if (box) {
        box->setTransform(platform::AffineTransformMakeScale(1.3, 1.3));
        box->setAlpha(0);
        box->setCenter({650, 399});
        if (auto spinner = loadingSpinner()) spinner->startAnimating();
    }
    platform::View::beginAnimations();
    platform::View::setAnimationDuration(0.2);
    if (box) {
        box->setTransform(platform::AffineTransformMakeScale(1, 1));
        box->setAlpha(1);
    }
    platform::View::commitAnimations();

    if (meteoView && meteoView->window() != nullptr) gotoGridView();

    NSLog("almost done with getForecast");
    getTheForecast();
    NSLog("done");
}

void tovoAppDelegate::getTheForecast() {
    if (gridTitleLabel)
        gridTitleLabel->setText(format("Forecast for %@, %@", {currentPlace, currentCounty}));
    NSLog("getTheForeCast");
    tilesArray_.clear();
    NSLog("GETTHEFORECAST BEFORE ENC -> %@", {currentXMLString});
    platform::Text escaped;
    if (currentXMLString) {
        if (auto e = platform::stringByAddingPercentEscapes(*currentXMLString,
                                                            platform::StringEncoding::ISOLatin1)) {
            escaped = *e;
        }
    }
    NSLog("GETTHEFORECAST -> %@", {escaped});
    jsonMode = "norm";
    responseData = platform::MutableData::data();
    startRequest(escaped, "norm");
    NSLog("Get the forecast done - xmlString: %@", {escaped});
}

void tovoAppDelegate::startRequest(const platform::Text& address, const std::string& mode) {
    // The buffer serves the request started last: an earlier request still running is
    // superseded, so its late bytes can never mix into the new answer.
    if (auto earlier = currentConnection_.lock()) earlier->cancel();
    currentConnection_.reset();
    currentConnectionMode_ = mode;
    const auto url = address ? platform::URL::URLWithString(*address) : std::nullopt;
    if (!url) {
        // An address that cannot be requested fails like a connection that could not start.
        const platform::Error error{-1000, "URLErrorDomain", "bad URL"};
        NSLog("Connection failed: %@", {error.description()});
        return;
    }
    currentConnection_ = platform::URLConnection::connectionWithRequest(
        platform::URLRequest::requestWithURL(*url), this);
}

void tovoAppDelegate::cancelLookup() {
    if (currentConnectionMode_ != "lookup") return;
    if (auto running = currentConnection_.lock()) running->cancel();
    currentConnection_.reset();
}

bool tovoAppDelegate::isCurrentConnection(const platform::URLConnection& c) const {
    return currentConnection_.lock().get() == &c;
}

void tovoAppDelegate::connectionDidReceiveResponse(platform::URLConnection& c,
                                                   const platform::URLResponse& /*r*/) {
    if (!isCurrentConnection(c)) return;
    NSLog("Connection did receive response %@",
          {platform::dataDescription(responseData ? responseData->bytes() : "")});
    if (responseData) responseData->setLength(0);
}

void tovoAppDelegate::connectionDidReceiveData(platform::URLConnection& c, std::string_view data) {
    if (!isCurrentConnection(c)) return;
    NSLog("Connection did receive data");
    if (responseData) responseData->appendData(data);
}

void tovoAppDelegate::connectionDidFailWithError(platform::URLConnection& c,
                                                 const platform::Error& e) {
    if (!isCurrentConnection(c)) return;
    currentConnection_.reset();
    NSLog("Connection failed: %@", {e.description()});
}

void tovoAppDelegate::connectionDidFinishLoading(platform::URLConnection& c) {
    if (!isCurrentConnection(c)) return;
    currentConnection_.reset();
    NSLog("Connection did finish loading");
    searchArray = {};
    if (resultTable) resultTable->reloadData();
    if (currentConnectionMode_ == "norm") {
        NSLog("start to parse XML");
        // The reader takes the body over: a document is not copied on its way in. Nothing
        // reads the buffer after this; the next request starts a new one.
        xmlcont =
            XMLController::loadXMLByURL(responseData ? responseData->takeBytes() : std::string());
    } else if (currentConnectionMode_ == "lookup") {
        std::string bytes = responseData ? responseData->takeBytes() : std::string();
        platform::Text text;
        if (platform::isValidUTF8(bytes)) text = std::move(bytes);
        readGeocodingAnswer(text);
    }
}
