// One recently chosen place of the "Last visited" list, with its forecast address and type;
// stored in keyed archives as the class "aRecentObject".
#pragma once

#include <array>
#include <memory>

#include "platform/Coding.h"
#include "platform/Object.h"
#include "platform/Text.h"

namespace platform {
class KeyedUnarchiver;
}
// A declaration is enough here: a static member may be declared with an incomplete type. Whoever
// defines or reads the table needs the full template from RecordCoding.h.
template <class Record>
struct CodedField;

class aRecentObject : public platform::Object, public platform::Coding {
  public:
    // This text goes into archives through classNameForArchiver, so it has to stay as it is even
    // if the C++ class is renamed.
    static constexpr const char* className = "aRecentObject";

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

    const char* classNameForArchiver() const override { return className; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    // A new record with the archived fields (not the receiver filled in).
    static std::shared_ptr<aRecentObject> initWithCoder(platform::KeyedUnarchiver& coder);

  private:
    // Each entry pairs a key with a pointer to one of the members below. A new field that should
    // survive archiving needs an entry and a larger array size; a member without one is left out
    // of the archive.
    static const std::array<CodedField<aRecentObject>, 6> kCodedFields;

    // The declaration order may differ from the table's, as it does for commune and county,
    // because entries reach the members by pointer.
    platform::Text placeName_;
    platform::Text communeName_;
    platform::Text countyName_;
    platform::Text countryName_;
    platform::Text xmlurl_;
    platform::Text placetype_;
};

using aRecentObjectPtr = std::shared_ptr<aRecentObject>;
