// Compass points and Beaufort names at the edges of their bands.
#include <gtest/gtest.h>

#include "standin/Wind.h"

namespace standin {
namespace {

// A direction in degrees, clockwise from north, with the short and the long name expected for it.
struct PointCase {
    double degrees;
    const char* code;
    const char* name;
};

void PrintTo(const PointCase& c, std::ostream* out) {
    *out << c.degrees;
}

class CompassPoints : public ::testing::TestWithParam<PointCase> {};

TEST_P(CompassPoints, NameTheSectorTheWindComesFrom) {
    const CompassPoint point = compassPoint(GetParam().degrees);
    EXPECT_EQ(point.code, GetParam().code);
    EXPECT_EQ(point.name, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Degrees, CompassPoints,
    ::testing::Values(
        PointCase{0.0, "N", "North"}, PointCase{11.2, "N", "North"},
        PointCase{11.3, "NNE", "North-northeast"}, PointCase{45.0, "NE", "Northeast"},
        PointCase{67.5, "ENE", "East-northeast"}, PointCase{90.0, "E", "East"},
        PointCase{112.5, "ESE", "East-southeast"}, PointCase{135.0, "SE", "Southeast"},
        PointCase{157.5, "SSE", "South-southeast"}, PointCase{180.0, "S", "South"},
        PointCase{202.5, "SSW", "South-southwest"}, PointCase{221.3, "SW", "Southwest"},
        PointCase{247.5, "WSW", "West-southwest"}, PointCase{270.0, "W", "West"},
        PointCase{292.5, "WNW", "West-northwest"}, PointCase{315.0, "NW", "Northwest"},
        PointCase{337.5, "NNW", "North-northwest"}, PointCase{348.7, "NNW", "North-northwest"},
        PointCase{359.9, "N", "North"}, PointCase{360.0, "N", "North"},
        PointCase{-90.0, "W", "West"}));

// A speed in metres per second with the name and the number of its Beaufort force.
struct SpeedCase {
    double mps;
    const char* name;
    int force;
};

void PrintTo(const SpeedCase& c, std::ostream* out) {
    *out << c.mps;
}

class BeaufortNames : public ::testing::TestWithParam<SpeedCase> {};

// Name and force are checked for the same speed, so the two functions cannot drift apart at the
// edge of a band.
TEST_P(BeaufortNames, FollowTheBandOfThePrintedSpeed) {
    EXPECT_EQ(beaufortName(GetParam().mps), GetParam().name);
    EXPECT_EQ(beaufortForce(GetParam().mps), GetParam().force);
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, BeaufortNames,
    ::testing::Values(SpeedCase{0.0, "Calm", 0}, SpeedCase{0.2, "Calm", 0},
                      SpeedCase{0.3, "Light air", 1}, SpeedCase{1.5, "Light air", 1},
                      SpeedCase{1.6, "Light breeze", 2}, SpeedCase{3.3, "Light breeze", 2},
                      SpeedCase{3.4, "Gentle breeze", 3}, SpeedCase{5.4, "Gentle breeze", 3},
                      SpeedCase{5.5, "Moderate breeze", 4}, SpeedCase{7.9, "Moderate breeze", 4},
                      SpeedCase{8.0, "Fresh breeze", 5}, SpeedCase{10.7, "Fresh breeze", 5},
                      SpeedCase{10.8, "Strong breeze", 6}, SpeedCase{13.8, "Strong breeze", 6},
                      SpeedCase{13.9, "Near gale", 7}, SpeedCase{17.1, "Near gale", 7},
                      SpeedCase{17.2, "Gale", 8}, SpeedCase{20.7, "Gale", 8},
                      SpeedCase{20.8, "Strong gale", 9}, SpeedCase{24.4, "Strong gale", 9},
                      SpeedCase{24.5, "Storm", 10}, SpeedCase{28.4, "Storm", 10},
                      SpeedCase{28.5, "Violent storm", 11}, SpeedCase{32.6, "Violent storm", 11},
                      SpeedCase{32.7, "Hurricane", 12}, SpeedCase{50.0, "Hurricane", 12}));

}  // namespace
}  // namespace standin
