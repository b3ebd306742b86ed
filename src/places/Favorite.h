// The favourite place: name, county (or country abroad), forecast address and municipality;
// the one element of the favourite list.
#pragma once

#include <memory>

#include "platform/Object.h"
#include "platform/Text.h"

class Favorite : public platform::Object {
  public:
    const platform::Text& placeName() const { return placeName_; }
    void setPlaceName(platform::Text t) { placeName_ = std::move(t); }
    const platform::Text& countyName() const { return countyName_; }
    void setCountyName(platform::Text t) { countyName_ = std::move(t); }
    const platform::Text& xmlurl() const { return xmlurl_; }
    void setXmlurl(platform::Text t) { xmlurl_ = std::move(t); }
    const platform::Text& communeName() const { return communeName_; }
    void setCommuneName(platform::Text t) { communeName_ = std::move(t); }

  private:
    platform::Text placeName_;
    platform::Text countyName_;
    platform::Text xmlurl_;
    platform::Text communeName_;
};

using FavoritePtr = std::shared_ptr<Favorite>;
