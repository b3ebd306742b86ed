// The favourite place: name, county (or country abroad), forecast address and municipality;
// the one element of the favourite list, stored in keyed archives as the class "Favorite".
#pragma once

#include <array>
#include <memory>

#include "platform/Coding.h"
#include "platform/Object.h"
#include "platform/Text.h"

namespace platform {
class KeyedUnarchiver;
}
template <class Record>
struct CodedField;

class Favorite : public platform::Object, public platform::Coding {
  public:
    static constexpr const char* className = "Favorite";

    const platform::Text& placeName() const { return placeName_; }
    void setPlaceName(platform::Text t) { placeName_ = std::move(t); }
    const platform::Text& countyName() const { return countyName_; }
    void setCountyName(platform::Text t) { countyName_ = std::move(t); }
    const platform::Text& xmlurl() const { return xmlurl_; }
    void setXmlurl(platform::Text t) { xmlurl_ = std::move(t); }
    const platform::Text& communeName() const { return communeName_; }
    void setCommuneName(platform::Text t) { communeName_ = std::move(t); }

    const char* classNameForArchiver() const override { return className; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    // A new record with the archived fields (not the receiver filled in).
    static std::shared_ptr<Favorite> initWithCoder(platform::KeyedUnarchiver& coder);

  private:
    static const std::array<CodedField<Favorite>, 4> kCodedFields;

    platform::Text placeName_;
    platform::Text countyName_;
    platform::Text xmlurl_;
    platform::Text communeName_;
};

using FavoritePtr = std::shared_ptr<Favorite>;
