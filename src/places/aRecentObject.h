// One recently chosen place of the "Last visited" list, with its forecast address and type.
#pragma once

#include <memory>

#include "platform/Object.h"
#include "platform/Text.h"

class aRecentObject : public platform::Object {
  public:
    const platform::Text& placeName() const { return placeName_; }
    void setPlaceName(platform::Text t) { placeName_ = std::move(t); }
    const platform::Text& communeName() const { return communeName_; }
    void setCommuneName(platform::Text t) { communeName_ = std::move(t); }
    const platform::Text& countyName() const { return countyName_; }
    void setCountyName(platform::Text t) { countyName_ = std::move(t); }
    const platform::Text& countryName() const { return countryName_; }
    void setCountryName(platform::Text t) { countryName_ = std::move(t); }
    const platform::Text& xmlurl() const { return xmlurl_; }
    void setXmlurl(platform::Text t) { xmlurl_ = std::move(t); }
    const platform::Text& placetype() const { return placetype_; }
    void setPlacetype(platform::Text t) { placetype_ = std::move(t); }

  private:
    platform::Text placeName_;
    platform::Text communeName_;
    platform::Text countyName_;
    platform::Text countryName_;
    platform::Text xmlurl_;
    platform::Text placetype_;
};

using aRecentObjectPtr = std::shared_ptr<aRecentObject>;
