// The first-letter index of the sorted combined place list: for each initial the search
// knows, the runs of list positions whose English name, lower-cased, begins with it.
#pragma once

#include <cstddef>
#include <vector>

// Positions first .. first+count-1 of the sorted list.
struct PlaceLetterBlock {
    size_t first;
    size_t count;

    bool operator==(const PlaceLetterBlock&) const = default;
};

// Generated with the lists (src/places/PlaceLetterIndex.cpp); valid only for a list of
// recordCount() records sorted by sortPlacesByEnglishName.
class PlaceLetterIndex {
  public:
    // The runs for a lower-case first character, ascending; empty for a character without a
    // row. "ö" stands for the whole list.
    static const std::vector<PlaceLetterBlock>& blocksFor(char32_t firstChar);

    // The number of records the table was made for.
    static size_t recordCount();
};
