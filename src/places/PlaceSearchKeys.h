// The names the type-ahead search compares, made once for every record of the sorted place
// list when it is loaded: lower-cased and canonically decomposed, side by side in one buffer,
// each with its first code units packed into one number, so that a keystroke compares
// numbers and converts nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "places/PlaceLetterIndex.h"
#include "platform/Object.h"

class PlaceSearchKeys {
  public:
    PlaceSearchKeys() = default;
    // Keys for every record of the list, in its order: a PlaceNO's English name; a placeWW's
    // Bokmål, Nynorsk and English names, in that order. Absent names have no key.
    explicit PlaceSearchKeys(const platform::ObjectList& places);

    // The number of records.
    size_t size() const { return firstName_.empty() ? 0 : firstName_.size() - 1; }

    // Appends to `found` the records of positions first to last - 1 one of whose names begins
    // with the text whose canonicalSearchKey is `textKey`, at a whole character, in ascending
    // position, until `found` holds `limit`. False when a match was found with `limit` already
    // held: the scan ends there.
    bool appendMatches(const platform::ObjectList& places, size_t first, size_t last,
                       std::u16string_view textKey, size_t limit,
                       platform::ObjectList& found) const;

  private:
    std::u16string keys_;
    // Name n is keys_[nameStart_[n], nameStart_[n + 1]), its first four code units packed
    // into nameHead_[n] (zeros after a shorter name), and it belongs to record nameRecord_[n].
    // Record r owns names firstName_[r] to firstName_[r + 1] - 1.
    std::vector<uint32_t> nameStart_;
    std::vector<uint64_t> nameHead_;
    std::vector<uint32_t> nameRecord_;
    std::vector<uint32_t> firstName_;
};

// The records of the blocks, in ascending position, whose keys match the text key: at most
// `limit`, the scan ending at the match that would be one too many. Positions beyond the end
// of the list (or of its keys) are not visited.
platform::ObjectList placesMatching(const platform::ObjectList& places, const PlaceSearchKeys& keys,
                                    const std::vector<PlaceLetterBlock>& blocks,
                                    std::u16string_view textKey, size_t limit);
