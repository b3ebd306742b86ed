/*
 * Turns a forecast document into tiles while the parser walks through it, each start tag adding
 * its attributes to the state kept between callbacks. Inside "tabular" the tags fill one tile at a
 * time, and "pressure" sends it to the delegate's list; "sun" is read wherever it stands. End tags
 * pass the sun times on, and the end of "weatherdata" starts the grid layout, which therefore
 * finds the tiles and times already delivered.
 */
#include "forecast/XMLController.h"

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "platform/Unicode.h"
#include "screen/tovoAppDelegate.h"

using platform::attributeValue;
using platform::NSLog;

namespace {
// Null when there is no delegate or it is of another class, so callers test the result.
tovoAppDelegate* appDelegate() {
    return dynamic_cast<tovoAppDelegate*>(platform::Application::sharedApplication().delegate());
}
}  // namespace

std::shared_ptr<XMLController> XMLController::loadXMLByURL(std::string data) {
    auto reader = std::make_shared<XMLController>();
    reader->load(std::move(data));
    return reader;
}

void XMLController::load(std::string data) {
    NSLog("loadxmlbyurl");
    platform::Text text;
    // Bytes that are not valid UTF-8 leave the text absent: nothing is parsed, and populateGrid is
    // not called from here.
    if (platform::isValidUTF8(data)) text = std::move(data);
    if (text) {
        // The text forecasts mark headings with escaped <strong>; a line break reads better.
        platform::replaceOccurrencesOfString(*text, "&lt;strong&gt;", "\n");
        platform::replaceOccurrencesOfString(*text, "&lt;/strong&gt;", "");
    }
    // Logged before the parser is made, because the text is moved into it.
    NSLog("Data II: %@", {text});
    NSLog("Checkpoint");
    if (text) {
        parser_ = std::make_shared<platform::XMLParser>(std::move(*text));
        parser_->setDelegate(this);
        parser_->parse();
        parser_->setDelegate(nullptr);
    }
    // A document that breaks off inside "tabular" would otherwise leave the flag set and a
    // half-filled tile behind.
    inTabular = false;
    tile.reset();
}

void XMLController::parserDidStartElement(platform::XMLParser& /*parser*/,
                                          const std::string& elementName,
                                          const platform::AttributeDict& attributes) {
    if (elementName == "sun") {
        csr = attributeValue(attributes, "rise");
        css = attributeValue(attributes, "set");
    }
    if (elementName == "tabular") inTabular = true;
    if (!inTabular) return;
    // After "pressure" has dropped the finished tile, the next start tag in the table begins a
    // fresh one.
    if (!tile) tile = std::make_shared<WeatherTile>();
    if (elementName == "time") {
        tile->fromTime = attributeValue(attributes, "from");
        tile->toTime = attributeValue(attributes, "to");
        tile->period = attributeValue(attributes, "period");
    } else if (elementName == "symbol") {
        tile->weatherImage = attributeValue(attributes, "number");
        tile->symbolName = attributeValue(attributes, "name");
    } else if (elementName == "precipitation") {
        tile->precipitation = attributeValue(attributes, "value");
        tile->precipMin = attributeValue(attributes, "minvalue");
        tile->precipMax = attributeValue(attributes, "maxvalue");
    } else if (elementName == "windDirection") {
        tile->windDirection = attributeValue(attributes, "deg");
        tile->windDirectionName = attributeValue(attributes, "name");
    } else if (elementName == "windSpeed") {
        tile->windSpeed = attributeValue(attributes, "mps");
        tile->windSpeedName = attributeValue(attributes, "name");
    } else if (elementName == "temperature") {
        tile->temperature = attributeValue(attributes, "value");
    } else if (elementName == "pressure") {
        tile->airpressure = attributeValue(attributes, "value");
        if (auto* d = appDelegate()) d->tilesArray().push_back(tile);
        tile.reset();
    }
}

void XMLController::parserDidEndElement(platform::XMLParser& /*parser*/,
                                        const std::string& elementName) {
    if (elementName == "tabular") inTabular = false;
    tovoAppDelegate* d = appDelegate();
    if (d != nullptr) {
        // Repeated at every end tag; both values stay absent until "sun" has been met.
        d->setCurrentSunrise(csr);
        d->setCurrentSunset(css);
    }
    if (elementName == "weatherdata") {
        NSLog("XML DOCUMENT PARSING DONE");
        if (d != nullptr) d->populateGrid();
    }
}
