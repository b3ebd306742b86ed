#include "forecast/WCPController.h"

#include <array>

#include "platform/Application.h"
#include "platform/BackgroundThread.h"
#include "platform/Log.h"
#include "screen/tovoAppDelegate.h"

using platform::attributeValue;
using platform::NSLog;
using platform::Text;

namespace {

using TextField = Text WCPController::*;
using LabelField = std::shared_ptr<platform::Label> tovoAppDelegate::*;

// By position among the "location" elements: the warmest, wettest and coldest place of the
// first set, then of the second.
struct NameSlot {
    TextField field;
    const char* logFormat;
};
const std::array<NameSlot, 6> kNameSlots = {{
    {&WCPController::warmestName, "WarmestName: %@"},
    {&WCPController::wettestName, "WettestName: %@"},
    {&WCPController::coldestName, "ColdestName: %@"},
    {&WCPController::warmestName2, "WarmestName2: %@"},
    {&WCPController::wettestName2, "WettestName2: %@"},
    {&WCPController::coldestName2, "ColdestName2: %@"},
}};

// A value element, recognised by its name wherever it stands, and where each set keeps it.
struct ValueSlot {
    const char* element;
    TextField first;
    const char* firstLog;
    TextField second;
    const char* secondLog;
};
const std::array<ValueSlot, 3> kValueSlots = {{
    {"highestTemperature", &WCPController::warmestTemp, "WarmestTemp: %@",
     &WCPController::warmestTemp2, "WarmestTemp2: %@"},
    {"maximumPrecipitation", &WCPController::wettest, "Wettest: %@", &WCPController::wettest2,
     "Wettest2: %@"},
    {"lowestTemperature", &WCPController::coldestTemp, "Coldest: %@", &WCPController::coldestTemp2,
     "Coldest2: %@"},
}};

// U+02DA RING ABOVE, as the header has always shown degrees.
constexpr const char* kDegreesFormat = "%@\u02DA";
constexpr const char* kMillimetresFormat = "%@ mm";

// A place or value the document gave without its attribute shows as nothing, like one it
// did not give at all, rather than as a placeholder word.
std::string shown(const Text& t) {
    return t.value_or("");
}

// Views belong to the main thread: the write waits there for its turn, and finds the label
// through the application delegate only then.
void setLabelText(LabelField label, std::string text) {
    platform::performSelectorOnMainThread([label, text = std::move(text)] {
        auto* d =
            dynamic_cast<tovoAppDelegate*>(platform::Application::sharedApplication().delegate());
        if (d != nullptr && d->*label) (d->*label)->setText(text);
    });
}

}  // namespace

std::shared_ptr<WCPController> WCPController::loadXMLByURL(const std::string& address) {
    auto reader = std::make_shared<WCPController>();
    reader->load(address);
    return reader;
}

void WCPController::load(const std::string& address) {
    NSLog("LOADXMLBYURL: %@", {address});
    parser_ = platform::XMLParser::withContentsOfURL(address);
    if (parser_) parser_->setDelegate(this);
    for (const NameSlot& s : kNameSlots) this->*s.field = "";
    for (const ValueSlot& s : kValueSlots) this->*s.first = this->*s.second = "";
    locationCounter = 0;
    if (parser_) {
        parser_->parse();
        parser_->setDelegate(nullptr);
    }
}

void WCPController::parserDidStartElement(platform::XMLParser& /*parser*/,
                                          const std::string& elementName,
                                          const platform::AttributeDict& attributes) {
    if (elementName == "location") {
        if (locationCounter < static_cast<int>(kNameSlots.size())) {
            const NameSlot& slot = kNameSlots.at(static_cast<size_t>(locationCounter));
            this->*slot.field = attributeValue(attributes, "name");
            NSLog(slot.logFormat, {this->*slot.field});
        }
        ++locationCounter;
    }
    const bool secondSet = locationCounter > 3;
    for (const ValueSlot& slot : kValueSlots) {
        if (elementName != slot.element) continue;
        Text& value = this->*(secondSet ? slot.second : slot.first);
        value = attributeValue(attributes, "value");
        NSLog(secondSet ? slot.secondLog : slot.firstLog, {value});
    }
}

void WCPController::parserDidEndElement(platform::XMLParser& /*parser*/,
                                        const std::string& elementName) {
    NSLog("Parsing: %@", {elementName});
    if (elementName != "weatherdata") return;
    NSLog("Ended!!!");
    writeLabels();
}

void WCPController::writeLabels() const {
    using platform::floatValue;
    using platform::format;
    // Single precision, as the values were always compared; ties, and values that cannot be
    // compared, keep the first set.
    const bool warmest2 = floatValue(warmestTemp) < floatValue(warmestTemp2);
    setLabelText(&tovoAppDelegate::warmestNameTextfield,
                 shown(warmest2 ? warmestName2 : warmestName));
    setLabelText(&tovoAppDelegate::warmestTempTextfield,
                 format(kDegreesFormat, {shown(warmest2 ? warmestTemp2 : warmestTemp)}));

    const bool wettest2nd = floatValue(wettest) < floatValue(wettest2);
    setLabelText(&tovoAppDelegate::wettestNameTextfield,
                 shown(wettest2nd ? wettestName2 : wettestName));
    setLabelText(&tovoAppDelegate::wettestTextfield,
                 format(kMillimetresFormat, {shown(wettest2nd ? wettest2 : wettest)}));

    const bool coldest2 = floatValue(coldestTemp) > floatValue(coldestTemp2);
    setLabelText(&tovoAppDelegate::coldestNameTextfield,
                 shown(coldest2 ? coldestName2 : coldestName));
    setLabelText(&tovoAppDelegate::coldestTempTextfield,
                 format(kDegreesFormat, {shown(coldest2 ? coldestTemp2 : coldestTemp)}));
}
