/*
 * Works out a climate from latitude and day of year alone, by formulas that treat latitudes within
 * 23.5 degrees of the equator as tropical.
 */
#include "standin/Climate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "standin/SunTimes.h"

namespace standin {

Climate climateAt(double latitude, int dayOfYear) {
    const double a = std::abs(latitude);
    const double poleward = std::max(0.0, a - 20.0);
    // 1 at the height of summer, -1 in midwinter.
    double summer = std::cos(2.0 * std::numbers::pi * (dayOfYear - 200) / 365.0);
    // Seasons are reversed south of the equator: day 200 gives -1 there.
    if (latitude < 0.0) summer = -summer;
    const bool tropical = a < 23.5;

    Climate c;
    // At 60 degrees north the mean is 27 - 14 - 4.8 = 8.2 and the amplitude below is 9, so day 200
    // comes to 17.2 degrees and midwinter to about -0.8.
    const double annualMean = 27.0 - 0.35 * poleward - 0.003 * poleward * poleward;
    const double seasonalAmplitude = 0.2 * std::max(0.0, a - 15.0);
    c.meanTemperature = annualMean + seasonalAmplitude * summer;
    c.diurnalRange = 2.0 + 0.35 * dayLengthHours(latitude, dayOfYear) + (tropical ? 2.0 : 0.0);
    c.wetness = tropical ? -0.5 : -0.15;
    c.convection = tropical ? 1.8 : 0.6 * std::max(0.0, summer);
    c.thunderChance = tropical ? 0.6 : 0.02 + 0.15 * std::max(0.0, summer);
    c.windiness = tropical ? 3.0 : 3.5 + 1.0 * (1.0 - summer);
    c.pressureSpread = tropical ? 2.0 : 4.0 + 0.15 * std::max(0.0, a - 20.0);
    if (a < 30.0) {
        // Trade winds: from the north-east north of the equator, the south-east south of it.
        c.prevailingWind = latitude >= 0.0 ? 45.0 : 135.0;
    }
    return c;
}

}  // namespace standin
