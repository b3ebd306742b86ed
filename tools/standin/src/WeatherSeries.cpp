/*
 * Simulates a run of weather, four periods a day, from a seed and the climate of a place. One
 * Atmosphere is carried from period to period; its pressure trend drives wetness, temperature and
 * wind, and these lead to a wanted kind of weather that the symbol table matches. All chance comes
 * from one generator, so adding, dropping or moving a draw changes what follows it. The results
 * point into the symbol table, which must outlive them.
 */
#include "standin/WeatherSeries.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "standin/Climate.h"
#include "standin/Random.h"
#include "standin/Wind.h"

namespace standin {
namespace {

// Serves both as the limit between dry and wet and as the zero point from which the amount of
// precipitation grows.
constexpr double kWetThreshold = 0.6;
// Share of the diurnal range by period: coldest before dawn, warmest in the afternoon.
constexpr std::array<double, 4> kDiurnalShape = {-0.45, 0.0, 0.5, -0.05};
// The part of the climate's convection that counts in each period: none in the first, all of it in
// the third.
constexpr std::array<double, 4> kConvectionShape = {0.0, 0.3, 1.0, 0.5};

// The shorter signed turn between two directions: from 350 to 10, fmod(200, 360) - 180 = 20. The
// 540 keeps the argument positive for the directions used here, as fmod keeps the sign.
double angleTowards(double from, double to) {
    double difference = std::fmod(to - from + 540.0, 360.0) - 180.0;
    return difference;
}

// fmod keeps the sign of its argument, so -30 stays -30 and needs a full turn added to become 330.
double wrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    return wrapped < 0.0 ? wrapped + 360.0 : wrapped;
}

// Works on whole degrees, so sleet covers just 1 and 2.
Phase phaseFor(int temperature) {
    if (temperature <= 0) return Phase::Snow;
    if (temperature <= 2) return Phase::Sleet;
    return Phase::Rain;
}

Intensity intensityFor(double millimetres) {
    if (millimetres < 1.0) return Intensity::Light;
    if (millimetres < 5.0) return Intensity::Normal;
    return Intensity::Heavy;
}

// Called for dry periods only, so Cloudy stands for a wetness from 0.35 up to the wet threshold.
Sky skyFor(double wetness) {
    if (wetness < -0.6) return Sky::Clear;
    if (wetness < 0.0) return Sky::Fair;
    if (wetness < 0.35) return Sky::PartlyCloudy;
    return Sky::Cloudy;
}

// The state that carries over from one period to the next.
struct Atmosphere {
    double pressure = 1012.0;
    double trend = 0.0;  // hPa per period
    double anomaly = 0.0;
    double moisture = 0.0;
    double direction = 250.0;
};

}  // namespace

std::vector<PeriodWeather> simulateWeather(const Coordinates& where, std::uint64_t seed,
                                           const Date& firstDay, int days,
                                           const SymbolTable& symbols) {
    Random random(seed);
    const Climate start = climateAt(where.latitude, dayOfYear(firstDay));
    Atmosphere air;
    air.pressure = std::clamp(1012.0 + random.normal() * start.pressureSpread, 966.0, 1040.0);
    air.trend = random.normal() * 0.3 * start.pressureSpread / 4.0;
    air.anomaly = random.normal() * 2.0;
    air.moisture = random.normal() * 0.5;
    air.direction = wrapDegrees(start.prevailingWind + random.normal() * 40.0);

    std::vector<PeriodWeather> series;
    for (int day = 0; day < days; ++day) {
        const Date date = addDays(firstDay, day);
        const Climate climate = climateAt(where.latitude, dayOfYear(date));
        const double scale = climate.pressureSpread / 10.0;
        for (int period = 0; period < 4; ++period) {
            const auto slot = static_cast<std::size_t>(period);
            // Pressure: a damped random walk pulled back towards normal.
            air.trend =
                0.8 * air.trend + 0.9 * scale * random.normal() - 0.03 * (air.pressure - 1012.0);
            // The pull grows with the distance from 1012: at 1032 it takes 0.03 * 20 = 0.6 off the
            // trend. The clamp limits the pressure alone; the trend carries on unchanged.
            air.pressure = std::clamp(air.pressure + air.trend, 962.0, 1043.0);
            // Positive while pressure drops, and measured against what is usual for the climate: a
            // trend of -2 at scale 0.8 gives 2.5. The floor of 0.2 keeps a small scale from
            // inflating it.
            const double falling = -air.trend / std::max(scale, 0.2);

            air.moisture = 0.7 * air.moisture + 0.5 * random.normal();
            const double wetness = climate.wetness + 0.45 * falling +
                                   0.25 * (1012.0 - air.pressure) / climate.pressureSpread +
                                   air.moisture + climate.convection * kConvectionShape.at(slot);
            const bool wet = wetness > kWetThreshold;

            // Falling pressure brings mild air ahead of a front, rising pressure cold air after.
            air.anomaly = 0.92 * air.anomaly + 0.5 * random.normal() + 0.15 * falling;
            // Cloud halves the daily swing of temperature; the limit is the one at which skyFor()
            // turns to Cloudy.
            const double damping = wetness > 0.35 ? 0.5 : 1.0;
            const double celsius = climate.meanTemperature + air.anomaly +
                                   kDiurnalShape.at(slot) * climate.diurnalRange * damping;

            const double gustiness =
                1.0 + 0.3 * std::abs(falling) +
                0.2 * std::max(0.0, 1005.0 - air.pressure) / climate.pressureSpread;
            // The exponential makes the random factor positive and centred on 1, so chance can
            // scale the wind but not reverse it.
            const double speed = std::clamp(
                climate.windiness * gustiness * std::exp(0.35 * random.normal()), 0.0, 40.0);
            // The target may leave the range 0 to 360 here; angleTowards() copes with that, and
            // the new direction is wrapped afterwards.
            double target = climate.prevailingWind;
            if (falling > 0.5) target -= 50.0;
            if (falling < -0.5) target += 60.0;
            air.direction = wrapDegrees(air.direction + 0.35 * angleTowards(air.direction, target) +
                                        20.0 * random.normal());

            PeriodWeather weather;
            weather.date = date;
            weather.period = period;
            weather.temperature = static_cast<int>(std::lround(celsius));
            weather.pressure = roundToTenth(air.pressure);
            weather.windSpeed = roundToTenth(speed);
            // Wrapped again after rounding, because 359.97 rounds to 360.0, which has to read as
            // 0.
            weather.windDegrees = wrapDegrees(roundToTenth(air.direction));

            WeatherKind wanted;
            double amount = 0.0;
            if (wet) {
                const double convective = climate.convection * kConvectionShape.at(slot);
                // With wetness 1.0, no convection and a draw of 0, this gives 0.1 + 0.4 * 3.5 =
                // 1.5 mm, which is Normal intensity.
                amount = 0.1 + (wetness - kWetThreshold) * 3.5 * (1.0 + 0.5 * convective) *
                                   std::exp(0.3 * random.normal());
                // Uses the rounded temperature, so that the phase agrees with the degrees
                // reported.
                wanted.phase = phaseFor(weather.temperature);
                // The draw happens only when the first two tests fail, so reordering them changes
                // the rest of the series.
                wanted.showers = air.trend > 0.2 * scale || convective > 0.5 || random.chance(0.25);
                wanted.intensity = intensityFor(amount);
                const double thunderChance =
                    climate.thunderChance * (period == 2 ? 1.0 : 0.4) * (wetness > 1.2 ? 1.5 : 0.7);
                wanted.thunder = (wanted.showers || wanted.intensity == Intensity::Heavy) &&
                                 random.chance(thunderChance);
            } else {
                wanted.sky = skyFor(wetness);
                // Fog needs light wind and some moisture, and can occur only in the first two
                // periods of a day.
                const bool misty = weather.windSpeed < 2.0 && wetness > 0.1 && period < 2;
                if (misty && random.chance(0.35)) wanted.sky = Sky::Fog;
            }
            weather.symbol = &symbols.closest(wanted);

            // The chosen symbol decides, not the wet flag, since the table may have no symbol of
            // the wanted phase. A wet symbol thus comes with at least 0.1 mm.
            if (weather.symbol->kind.phase != Phase::Dry) {
                weather.precipitation = roundToTenth(std::max(0.1, amount));
                weather.minPrecipitation =
                    roundToTenth(weather.precipitation * random.uniform(0.2, 0.8));
                // The added 0.1 keeps the maximum above small amounts: 0.1 * 1.3 alone would round
                // back to 0.1, but 0.23 rounds to 0.2.
                weather.maxPrecipitation =
                    roundToTenth(weather.precipitation * random.uniform(1.3, 2.2) + 0.1);
            }
            series.push_back(weather);
        }
    }
    return series;
}

}  // namespace standin
