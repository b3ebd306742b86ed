// The extremes document: today's warmest, wettest and coldest place, first over the Norwegian
// list, then over the world list, each a "location" followed by its value, all taken from the
// places' own made-up forecasts, so that a place named here forecasts the same.
#pragma once

#include <chrono>
#include <string>

#include "standin/PlaceDirectory.h"
#include "standin/SymbolTable.h"

namespace standin {

// The highest temperature and the lowest of today's four periods, and the precipitation of
// them all together; ties go to the place listed first. A list without places gives no
// places of its set.
std::string extremesDocument(const PlaceDirectory& places,
                             std::chrono::system_clock::time_point now, const SymbolTable& symbols);

}  // namespace standin
