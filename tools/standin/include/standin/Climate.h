// The typical weather of a latitude on a day of the year, which the made-up weather varies around.
// Southern seasons are the northern ones reversed; the tropics are warm with afternoon showers.
#pragma once

namespace standin {

struct Climate {
    double meanTemperature = 10.0;  // daily mean, degrees Celsius
    double diurnalRange = 6.0;      // warmest minus coldest period of a day
    double wetness = 0.0;           // baseline of the wetness index; above 0.6 it rains
    double convection = 0.0;        // afternoon lift of the wetness index
    double thunderChance = 0.0;     // for showery weather
    double windiness = 5.0;         // typical wind, metres per second
    double pressureSpread = 10.0;   // typical departure from 1012 hPa
    double prevailingWind = 250.0;  // degrees the wind mostly comes from
};

Climate climateAt(double latitude, int dayOfYear);

}  // namespace standin
