// The address of a place's meteogram image, made from its forecast address: the same address
// with "meteogram.png" in place of "forecast.xml", percent-escaped as UTF-8.
#pragma once

#include "platform/Text.h"

// The text before the first "forecast.xml", followed by "meteogram.png", escaped as UTF-8.
// Absent for an absent address, one without "forecast.xml" (it names no place's documents,
// so there is nothing to fetch) and one that cannot be escaped (not UTF-8).
platform::Text MeteogramAddress(const platform::Text& forecastAddress);
