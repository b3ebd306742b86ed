/*
 * Writes and restores a favourite through one shared key table, so both directions use the same
 * keys; another stored field needs a row there and a larger array size in the header.
 */
#include "places/Favorite.h"

#include "places/RecordCoding.h"

// The keys and their order belong to the stored form.
const std::array<CodedField<Favorite>, 4> Favorite::kCodedFields = {{
    {"communeName", &Favorite::communeName_},
    {"placeName", &Favorite::placeName_},
    {"countyName", &Favorite::countyName_},
    {"xmlurl", &Favorite::xmlurl_},
}};

void Favorite::encodeWithCoder(platform::KeyedArchiver& coder) const {
    encodeFields(*this, kCodedFields, coder);
}

std::shared_ptr<Favorite> Favorite::initWithCoder(platform::KeyedUnarchiver& coder) {
    return decodeFields(kCodedFields, coder);
}
