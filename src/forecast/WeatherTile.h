// One forecast period of a place's forecast document, every field the attribute text as the
// document gives it (absent when the element or attribute was absent).
#pragma once

#include <memory>

#include "platform/Object.h"
#include "platform/Text.h"

class WeatherTile : public platform::Object {
  public:
    platform::Text fromTime;
    platform::Text toTime;
    platform::Text period;
    platform::Text weatherImage;
    platform::Text symbolName;
    platform::Text precipitation;
    platform::Text precipMin;
    platform::Text precipMax;
    platform::Text windDirection;
    platform::Text windDirectionName;
    platform::Text windSpeed;
    platform::Text windSpeedName;
    platform::Text temperature;
    platform::Text airpressure;
};

using WeatherTilePtr = std::shared_ptr<WeatherTile>;
