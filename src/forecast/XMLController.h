// The forecast document reader: reads one downloaded forecast document at once into the
// application's period list, hands over sunrise and sunset, and has the grid laid out.
#pragma once

#include <memory>
#include <string>

#include "forecast/WeatherTile.h"
#include "platform/Object.h"
#include "platform/XMLParser.h"

class XMLController : public platform::Object, public platform::XMLParserDelegate {
  public:
    // Reads the whole document (the response body, taken over) before it returns.
    static std::shared_ptr<XMLController> loadXMLByURL(std::string data);

    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const platform::AttributeDict& attributes) override;
    void parserDidEndElement(platform::XMLParser& parser, const std::string& elementName) override;

  private:
    void load(std::string data);

    std::shared_ptr<platform::XMLParser> parser_;
    bool inTabular = false;
    WeatherTilePtr tile;
    platform::Text csr;
    platform::Text css;
};
