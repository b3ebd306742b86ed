// Reading the built-in place lists "noreg" and "verda" into one list sorted by English name:
// the TAB-separated file form, the cutting into records, and the sort the search relies on.
#pragma once

#include <string_view>
#include <vector>

#include "places/PlaceListText.h"
#include "platform/Object.h"
#include "platform/Resources.h"

// Records gathered from the pieces in order, N fields at a time; fewer than N pieces left at
// the end make no record.
platform::ObjectList placesFromNoregPieces(const std::vector<std::string_view>& pieces);
platform::ObjectList placesFromVerdaPieces(const std::vector<std::string_view>& pieces);

platform::ObjectList placesFromNoregText(std::string_view text);
platform::ObjectList placesFromVerdaText(std::string_view text);

// The English name of a PlaceNO or placeWW, empty for anything else or when absent.
std::string_view englishNameOf(const platform::Object& place);

// Ascending by English name in the platform's plain comparison; equal names keep their
// order.
void sortPlacesByEnglishName(platform::ObjectList& places);

// Both lists of the bundle, Norway first, logged by count and then sorted. A list that is
// missing or not UTF-8 adds nothing.
platform::ObjectList readPlaceLists(const platform::Bundle& bundle);
