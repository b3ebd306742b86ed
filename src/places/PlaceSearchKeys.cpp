#include "places/PlaceSearchKeys.h"

#include <algorithm>
#include <typeinfo>

#include "places/PlaceNO.h"
#include "places/placeWW.h"
#include "platform/Unicode.h"

PlaceSearchKeys::PlaceSearchKeys(const platform::ObjectList& places) {
    firstName_.reserve(places.size() + 1);
    nameStart_.reserve(places.size() * 2 + 1);
    auto add = [this](const platform::Text& name) {
        if (!name) return;
        nameStart_.push_back(static_cast<uint32_t>(keys_.size()));
        keys_ += platform::canonicalSearchKey(*name);
    };
    for (const auto& place : places) {
        firstName_.push_back(static_cast<uint32_t>(nameStart_.size()));
        if (!place) continue;
        // The exact types first: this runs once per record at every start.
        const PlaceNO* no = typeid(*place) == typeid(PlaceNO)
                                ? static_cast<const PlaceNO*>(place.get())
                                : dynamic_cast<const PlaceNO*>(place.get());
        if (no != nullptr) {
            add(no->stedsnavnEN());
        } else if (const auto* ww = dynamic_cast<const placeWW*>(place.get())) {
            add(ww->stedsnavnBM());
            add(ww->stedsnavnNN());
            add(ww->stedsnavnEN());
        }
    }
    firstName_.push_back(static_cast<uint32_t>(nameStart_.size()));
    nameStart_.push_back(static_cast<uint32_t>(keys_.size()));
}

bool PlaceSearchKeys::matches(size_t position, std::u16string_view textKey) const {
    if (position >= size()) return false;
    const std::u16string_view all(keys_);
    for (uint32_t n = firstName_[position]; n < firstName_[position + 1]; ++n) {
        const std::u16string_view name =
            all.substr(nameStart_[n], nameStart_[n + 1] - nameStart_[n]);
        if (platform::keyHasCanonicalPrefix(name, textKey)) return true;
    }
    return false;
}

platform::ObjectList placesMatching(const platform::ObjectList& places, const PlaceSearchKeys& keys,
                                    const std::vector<PlaceLetterBlock>& blocks,
                                    std::u16string_view textKey, size_t limit) {
    platform::ObjectList found;
    const size_t end = std::min(places.size(), keys.size());
    for (const PlaceLetterBlock& block : blocks) {
        const size_t last = std::min(end, block.first + block.count);
        for (size_t i = block.first; i < last; ++i) {
            if (!keys.matches(i, textKey)) continue;
            if (found.size() == limit) return found;
            found.push_back(places[i]);
        }
    }
    return found;
}
