// Saved-place records for tests: a recent place and a favourite made from their field texts,
// and the field texts of a record, to compare records in one go.
#pragma once

#include <vector>

#include "places/Favorite.h"
#include "places/aRecentObject.h"
#include "platform/Text.h"

namespace tovo::test {

aRecentObjectPtr recent(platform::Text name, platform::Text county, platform::Text commune,
                        platform::Text country, platform::Text url, platform::Text type);
FavoritePtr favourite(platform::Text name, platform::Text county, platform::Text commune,
                      platform::Text url);

using RecordFields = std::vector<platform::Text>;
// Name, county, municipality, country, address, place type: the order of declaration.
RecordFields fieldsOf(const aRecentObject& r);
// Municipality, name, county, address: the order of the stored keys.
RecordFields fieldsOf(const Favorite& f);

}  // namespace tovo::test
