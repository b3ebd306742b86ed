/*
 * Ties the record to its keyed archive form. One table pairs each key with a member, and encoding
 * and decoding both pass it to the shared field helpers, so the two directions can't drift apart
 * in keys or order.
 */
#include "places/aRecentObject.h"

#include "places/RecordCoding.h"

// The keys and their order belong to the stored form.
const std::array<CodedField<aRecentObject>, 6> aRecentObject::kCodedFields = {{
    {"placeName", &aRecentObject::placeName_},
    {"countyName", &aRecentObject::countyName_},
    {"communeName", &aRecentObject::communeName_},
    {"countryName", &aRecentObject::countryName_},
    {"xmlurl", &aRecentObject::xmlurl_},
    {"placetype", &aRecentObject::placetype_},
}};

void aRecentObject::encodeWithCoder(platform::KeyedArchiver& coder) const {
    encodeFields(*this, kCodedFields, coder);
}

std::shared_ptr<aRecentObject> aRecentObject::initWithCoder(platform::KeyedUnarchiver& coder) {
    return decodeFields(kCodedFields, coder);
}
