/*
 * Fills saved-place records through their setters and reads them back through their getters as
 * plain lists, which compare field by field with ==.
 */
#include "support/SavedPlaceRecords.h"

namespace tovo::test {

using platform::Text;

aRecentObjectPtr recent(Text name, Text county, Text commune, Text country, Text url, Text type) {
    auto r = std::make_shared<aRecentObject>();
    r->setPlaceName(std::move(name));
    r->setCountyName(std::move(county));
    r->setCommuneName(std::move(commune));
    r->setCountryName(std::move(country));
    r->setXmlurl(std::move(url));
    r->setPlacetype(std::move(type));
    return r;
}

// Takes no country or place type, unlike a recent place.
FavoritePtr favourite(Text name, Text county, Text commune, Text url) {
    auto f = std::make_shared<Favorite>();
    f->setPlaceName(std::move(name));
    f->setCountyName(std::move(county));
    f->setCommuneName(std::move(commune));
    f->setXmlurl(std::move(url));
    return f;
}

RecordFields fieldsOf(const aRecentObject& r) {
    return {r.placeName(),   r.countyName(), r.communeName(),
            r.countryName(), r.xmlurl(),     r.placetype()};
}

// The order differs from that of a recent place, so lists from the two kinds of record do not line
// up.
RecordFields fieldsOf(const Favorite& f) {
    return {f.communeName(), f.placeName(), f.countyName(), f.xmlurl()};
}

}  // namespace tovo::test
