// The extremes document reader: downloads the extremes document itself, blocking its thread,
// and writes the warmest, the wettest and the coldest place with its value into the header.
#pragma once

#include <memory>
#include <string>

#include "platform/Object.h"
#include "platform/Text.h"
#include "platform/XMLParser.h"

class WCPController : public platform::Object, public platform::XMLParserDelegate {
  public:
    // Downloads and reads the document at `address` before it returns. The label writes at
    // the end of the document are handed to the main thread, in their order, so that the
    // reader may run on any thread.
    static std::shared_ptr<WCPController> loadXMLByURL(const std::string& address);

    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const platform::AttributeDict& attributes) override;
    void parserDidEndElement(platform::XMLParser& parser, const std::string& elementName) override;

    // The document holds two sets of the three places; a text stays absent where the
    // document's attribute was.
    platform::Text warmestName, warmestTemp, wettestName, wettest, coldestName, coldestTemp;
    platform::Text warmestName2, warmestTemp2, wettestName2, wettest2, coldestName2, coldestTemp2;
    // "location" elements started so far, also past the sixth.
    int locationCounter = 0;

  private:
    void load(const std::string& address);
    void writeLabels() const;

    std::shared_ptr<platform::XMLParser> parser_;
};
