// The made-up weather is plausible: seasons, latitudes and fronts, over many days.
#include <gtest/gtest.h>

#include <numeric>

#include "standin/Random.h"
#include "standin/WeatherSeries.h"

namespace standin {
namespace {

// Read from the file once, on first use, and kept until the program ends, so the symbol pointers
// in a series never outlive the table.
const SymbolTable& symbols() {
    static const SymbolTable table = SymbolTable::load(TOVO_TEST_SYMBOLS);
    return table;
}

struct Tally {
    int periods = 0;
    int snow = 0;
    int thunder = 0;
    int wet = 0;
    double temperatureSum = 0.0;

    // Needs at least one counted period, since it divides by their number.
    double meanTemperature() const { return temperatureSum / periods; }
};

// Thirty forecasts, each with its own seed, for a latitude in one month.
Tally tally(double latitude, int month) {
    Tally result;
    for (int day = 1; day <= 30; ++day) {
        // Days 29 and 30 are taken as the 28th, so the date exists in February too. Their seeds
        // still differ, so they add forecasts of their own.
        const Date date{std::chrono::year{2026}, std::chrono::month{static_cast<unsigned>(month)},
                        std::chrono::day{static_cast<unsigned>(std::min(day, 28))}};
        // The seeds come from fixed texts, "seed1" to "seed30", so a tally is the same on each run
        // and its limits cannot fail by chance.
        const auto series = simulateWeather({latitude, 10.0}, hash64("seed" + std::to_string(day)),
                                            date, 3, symbols());
        for (const PeriodWeather& weather : series) {
            // The counts overlap: a period of snow with thunder adds one to snow, to thunder and
            // to wet.
            ++result.periods;
            result.temperatureSum += weather.temperature;
            const WeatherKind& kind = weather.symbol->kind;
            if (kind.phase == Phase::Snow) ++result.snow;
            if (kind.thunder) ++result.thunder;
            if (kind.phase != Phase::Dry) ++result.wet;
        }
    }
    return result;
}

TEST(MadeUpWeather, ArcticWinterSnowsAndTheTropicsDoNot) {
    const Tally arctic = tally(69.6, 1);
    const Tally tropics = tally(5.0, 1);
    EXPECT_GT(arctic.snow, 30);
    EXPECT_EQ(tropics.snow, 0);
    EXPECT_LT(arctic.meanTemperature(), -2.0);
    EXPECT_GT(tropics.meanTemperature(), 22.0);
    // Tropical afternoons bring showers and thunder.
    EXPECT_GT(tropics.thunder, arctic.thunder);
    EXPECT_GT(tropics.wet, 0);
}

TEST(MadeUpWeather, SeasonsAreReversedSouthOfTheEquator) {
    const Tally northJanuary = tally(60.0, 1);
    const Tally northJuly = tally(60.0, 7);
    const Tally southJanuary = tally(-45.0, 1);
    const Tally southJuly = tally(-45.0, 7);
    // The margins, 10 degrees in the north and 5 in the south, ask for a clear season and not just
    // a difference in the right direction.
    EXPECT_GT(northJuly.meanTemperature(), northJanuary.meanTemperature() + 10.0);
    EXPECT_GT(southJanuary.meanTemperature(), southJuly.meanTemperature() + 5.0);
    EXPECT_GT(northJanuary.snow, northJuly.snow);
    EXPECT_EQ(northJuly.snow, 0);
}

TEST(MadeUpWeather, AfternoonsAreWarmerThanNightsAndPressureWandersSlowly) {
    const Date date{std::chrono::year{2026}, std::chrono::June, std::chrono::day{10}};
    std::array<double, 4> byPeriod{};
    int falls = 0;
    int rainAfterFalls = 0;
    for (int seed = 0; seed < 40; ++seed) {
        const auto series =
            simulateWeather({48.0, 2.0}, hash64(std::to_string(seed)), date, 9, symbols());
        for (std::size_t i = 0; i < series.size(); ++i) {
            // The period's number, 0 to 3, is the index; at() throws if a period ever falls
            // outside that range.
            byPeriod.at(static_cast<std::size_t>(series[i].period)) += series[i].temperature;
            // The first period has nothing before it to compare pressure with, but its temperature
            // has been added already.
            if (i == 0) continue;
            const double step = series[i].pressure - series[i - 1].pressure;
            // A slow walk, not noise: no jump of a front in six hours is this big.
            EXPECT_LT(std::abs(step), 12.0);
            // A fall from 1010 to 1007 is a step of -3 and counts; one to 1008 is exactly -2 and
            // does not. Wetness is looked up in the period in which the fall ends.
            if (step < -2.0) {
                ++falls;
                if (series[i].symbol->kind.phase != Phase::Dry) ++rainAfterFalls;
            }
        }
    }
    EXPECT_GT(byPeriod[2], byPeriod[0]);
    // Sharply falling pressure brings rain more often than not.
    ASSERT_GT(falls, 0);
    // Doubling avoids an integer division that would round: with 10 falls, 5 wet ones give 10 > 10
    // and fail, while 6 give 12 and pass.
    EXPECT_GT(rainAfterFalls * 2, falls);
}

}  // namespace
}  // namespace standin
