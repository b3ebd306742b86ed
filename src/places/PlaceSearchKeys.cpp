/*
 * Builds one buffer of search keys from the sorted place list and scans it for names that begin
 * with the typed text. The constructor lays the names out record by record; appendMatches turns a
 * range of positions into one run of names, filters it by a masked 64-bit comparison and checks
 * the remaining names in full. Positions in the list and in the keys must agree, so the keys have
 * to be rebuilt whenever the list is replaced or reordered.
 */
#include "places/PlaceSearchKeys.h"

#include <algorithm>
#include <typeinfo>

#include "places/PlaceNO.h"
#include "places/placeWW.h"
#include "platform/Unicode.h"

namespace {

constexpr size_t kHeadUnits = 4;

uint64_t headOf(std::u16string_view key) {
    uint64_t head = 0;
    for (size_t i = 0; i < kHeadUnits; ++i) head = (head << 16) | (i < key.size() ? key[i] : 0U);
    return head;
}

// The bits of a head that a prefix of `units` code units fills.
uint64_t headMask(size_t units) {
    // For 2 units the mask is 0xFFFFFFFF00000000, the upper two of the four 16-bit slots. From 4
    // units on the whole head counts, and that branch also avoids a shift by 64 bits, which is
    // undefined for this type.
    return units >= kHeadUnits ? ~uint64_t{0} : ~(~uint64_t{0} >> (16 * units));
}

}  // namespace

PlaceSearchKeys::PlaceSearchKeys(const platform::ObjectList& places) {
    firstName_.reserve(places.size() + 1);
    const size_t names = places.size() * 2 + 1;
    nameStart_.reserve(names);
    nameHead_.reserve(names);
    nameRecord_.reserve(names);
    keys_.reserve(places.size() * 24);
    auto add = [this](const platform::Text& name, size_t record) {
        if (!name) return;
        const size_t start = keys_.size();
        platform::appendCanonicalSearchKey(*name, keys_);
        nameStart_.push_back(static_cast<uint32_t>(start));
        nameHead_.push_back(headOf(std::u16string_view(keys_).substr(start)));
        nameRecord_.push_back(static_cast<uint32_t>(record));
    };
    for (size_t r = 0; r < places.size(); ++r) {
        // Recorded before the null check, so that a null record still has an entry and owns an
        // empty range of names; otherwise the later records would be shifted.
        firstName_.push_back(static_cast<uint32_t>(nameStart_.size()));
        const platform::Object* place = places[r].get();
        if (place == nullptr) continue;
        // The exact types first: this runs once per record at every start.
        const std::type_info& type = typeid(*place);
        const auto* no = type == typeid(PlaceNO)   ? static_cast<const PlaceNO*>(place)
                         : type == typeid(placeWW) ? nullptr
                                                   : dynamic_cast<const PlaceNO*>(place);
        const auto* ww = type == typeid(placeWW) ? static_cast<const placeWW*>(place)
                         : no != nullptr         ? nullptr
                                                 : dynamic_cast<const placeWW*>(place);
        if (no != nullptr) {
            add(no->stedsnavnEN(), r);
        } else if (ww != nullptr) {
            add(ww->stedsnavnBM(), r);
            add(ww->stedsnavnNN(), r);
            add(ww->stedsnavnEN(), r);
        }
    }
    // Closing bounds give the last record and the last name an end. This line must run before the
    // next one, which makes nameStart_ one longer than the number of names.
    firstName_.push_back(static_cast<uint32_t>(nameStart_.size()));
    nameStart_.push_back(static_cast<uint32_t>(keys_.size()));
}

bool PlaceSearchKeys::appendMatches(const platform::ObjectList& places, size_t first, size_t last,
                                    std::u16string_view textKey, size_t limit,
                                    platform::ObjectList& found) const {
    last = std::min({last, size(), places.size()});
    if (textKey.empty() || first >= last) return true;
    const uint64_t mask = headMask(textKey.size());
    const uint64_t want = headOf(textKey) & mask;
    const std::u16string_view all(keys_);
    // The names of consecutive records stand side by side: one run of names for the block.
    size_t lastRecord = last;  // the record appended last, none yet
    for (size_t n = firstName_[first], end = firstName_[last]; n < end; ++n) {
        if ((nameHead_[n] & mask) != want) continue;
        const size_t record = nameRecord_[n];
        if (record == lastRecord) continue;  // matched by an earlier name already
        const std::u16string_view name =
            all.substr(nameStart_[n], nameStart_[n + 1] - nameStart_[n]);
        // The head covers four units at most and knows no character boundaries: the text "a"
        // passes it against a decomposed "å", so the full comparison decides.
        if (!platform::keyHasCanonicalPrefix(name, textKey)) continue;
        if (found.size() >= limit) return false;
        found.push_back(places[record]);
        lastRecord = record;
    }
    return true;
}

platform::ObjectList placesMatching(const platform::ObjectList& places, const PlaceSearchKeys& keys,
                                    const std::vector<PlaceLetterBlock>& blocks,
                                    std::u16string_view textKey, size_t limit) {
    platform::ObjectList found;
    for (const PlaceLetterBlock& block : blocks) {
        // A block with first 10 and count 5 covers positions 10 to 14. The limit holds across
        // blocks because found is carried along, but a repeated record is noticed only within one
        // call, so blocks must not overlap.
        if (!keys.appendMatches(places, block.first, block.first + block.count, textKey, limit,
                                found)) {
            break;
        }
    }
    return found;
}
