// Reading the symbols table and choosing a symbol by the weather it shows.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "standin/SymbolTable.h"

namespace standin {
namespace {

struct KindCase {
    const char* name;
    Phase phase;
    bool showers;
    bool thunder;
    Intensity intensity;
};

void PrintTo(const KindCase& c, std::ostream* out) {
    *out << c.name;
}

class SymbolNames : public ::testing::TestWithParam<KindCase> {};

// The sky is not compared, so a dry name is checked here only for having no rain, sleet, snow,
// showers or thunder.
TEST_P(SymbolNames, SayWhatWeatherTheyShow) {
    const KindCase& c = GetParam();
    const WeatherKind kind = kindFromName(c.name);
    EXPECT_EQ(kind.phase, c.phase);
    EXPECT_EQ(kind.showers, c.showers);
    EXPECT_EQ(kind.thunder, c.thunder);
    EXPECT_EQ(kind.intensity, c.intensity);
}

// A name with neither "Light" nor "Heavy" is Normal, dry ones included. Showers and thunder are
// independent of each other, and the sleet case has both.
INSTANTIATE_TEST_SUITE_P(
    Names, SymbolNames,
    ::testing::Values(
        KindCase{"Clear sky", Phase::Dry, false, false, Intensity::Normal},
        KindCase{"Fog", Phase::Dry, false, false, Intensity::Normal},
        KindCase{"Rain showers", Phase::Rain, true, false, Intensity::Normal},
        KindCase{"Heavy rain and thunder", Phase::Rain, false, true, Intensity::Heavy},
        KindCase{"Light sleet showers and thunder", Phase::Sleet, true, true, Intensity::Light},
        KindCase{"Snow", Phase::Snow, false, false, Intensity::Normal},
        KindCase{"Heavy snow showers", Phase::Snow, true, false, Intensity::Heavy}));

TEST(SymbolTableFile, SkipsCommentsAndKeepsNumbersWithNames) {
    // Five lines give three symbols: the comment and the empty line are skipped, the carriage
    // return is dropped from "Clear sky", and the third column after "Cloudy" is ignored.
    std::istringstream text("# number\tname\n1\tClear sky\r\n\n4\tCloudy\textra\n13\tSnow\n");
    const SymbolTable table = SymbolTable::parse(text);
    ASSERT_EQ(table.symbols().size(), 3U);
    EXPECT_EQ(table.byNumber(4)->name, "Cloudy");
    EXPECT_EQ(table.byNumber(1)->name, "Clear sky");
    // An unknown number gives a null pointer, so callers have to check before they read the name.
    EXPECT_EQ(table.byNumber(2), nullptr);

    // A table without symbols is refused at once, as is a file that cannot be opened; closest
    // needs at least one symbol to return.
    std::istringstream empty("# nothing\n");
    EXPECT_THROW(SymbolTable::parse(empty), std::runtime_error);
    EXPECT_THROW(SymbolTable::load("/nonexistent/symbols.tsv"), std::runtime_error);
}

TEST(SymbolChoice, FindsTheExactVariantOrTheNearestTheTableHas) {
    const SymbolTable full = SymbolTable::load(TOVO_TEST_SYMBOLS);
    WeatherKind heavySnowShowers;
    heavySnowShowers.phase = Phase::Snow;
    heavySnowShowers.showers = true;
    heavySnowShowers.intensity = Intensity::Heavy;
    EXPECT_EQ(full.closest(heavySnowShowers).name, "Heavy snow showers");
    WeatherKind fog;
    fog.sky = Sky::Fog;
    EXPECT_EQ(full.closest(fog).name, "Fog");

    std::istringstream text("1\tClear sky\n4\tCloudy\n9\tRain\n13\tSnow\n");
    const SymbolTable small = SymbolTable::parse(text);
    // The small table has no heavy, shower or thunder variant, so only the phase can match, and
    // that leads to Snow.
    heavySnowShowers.thunder = true;
    EXPECT_EQ(small.closest(heavySnowShowers).number, 13);
    // Dry weather with a sky the table lacks: Cloudy counts as nearer than Clear sky.
    WeatherKind partly;
    partly.sky = Sky::PartlyCloudy;
    EXPECT_EQ(small.closest(partly).number, 4);
    // Either Rain or Snow would do for sleet.
    WeatherKind sleet;
    sleet.phase = Phase::Sleet;
    // Wet weather never gets a dry symbol while the table has a wet one.
    EXPECT_NE(small.closest(sleet).kind.phase, Phase::Dry);
}

}  // namespace
}  // namespace standin
