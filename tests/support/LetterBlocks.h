// The rule the first-letter index stands for, applied to any sorted place list: the tests
// check the generated index of the shipped lists against it, and the benchmarks make an index
// for their larger lists with it.
#pragma once

#include <functional>
#include <vector>

#include "places/PlaceLetterIndex.h"
#include "platform/Object.h"

namespace tovo::test {

// The runs of positions whose English name, lower-cased, begins with the letter.
std::vector<PlaceLetterBlock> letterBlocksOf(const platform::ObjectList& sorted, char32_t letter);

// An index of the sorted list with the rows of the shipped one: a to z, æ, ø, å, and ö for the
// whole list.
std::function<const std::vector<PlaceLetterBlock>&(char32_t)> letterIndexOf(
    const platform::ObjectList& sorted);

}  // namespace tovo::test
