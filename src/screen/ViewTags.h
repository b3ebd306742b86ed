// The tags by which views built in one file are found again in another. Each view gets its
// tag where it is built; the other files and the tests look it up by these names only.
#pragma once

namespace tags {

// The favourite, recents and pressure boxes on the root view, revealed by the first grid fill.
inline constexpr int kFavoriteBox = 10;
inline constexpr int kRecentsBox = 11;
inline constexpr int kPressureBox = 12;
// Inside the favourite box: the hint shown until the box is first filled, and what it shows
// of the favourite (name, first period's time span, temperature, wind speed, precipitation,
// weather symbol and wind arrow).
inline constexpr int kFavoriteHint = 881;
inline constexpr int kFavoriteName = 991;
inline constexpr int kFavoriteTimeSpan = 992;
inline constexpr int kFavoriteTemperature = 993;
inline constexpr int kFavoriteWindSpeed = 994;
inline constexpr int kFavoritePrecipitation = 995;
inline constexpr int kFavoriteSymbol = 996;
inline constexpr int kFavoriteWindArrow = 1996;
// Inside the pressure box: the first three periods' pressures and time spans, and the
// trends from the first to the second and from the second to the third.
inline constexpr int kPressure1 = 50;
inline constexpr int kPressureTrend12 = 51;
inline constexpr int kPressure2 = 52;
inline constexpr int kPressureTrend23 = 53;
inline constexpr int kPressure3 = 54;
inline constexpr int kPressureTimeSpan1 = 55;
inline constexpr int kPressureTimeSpan2 = 56;
inline constexpr int kPressureTimeSpan3 = 57;
// The loading box's spinner, its only subview.
inline constexpr int kLoadingSpinner = 222;
// The day strip in the grid's scroller. Every other subview of the scroller is a tile of the
// last fill and has a tag below this one.
inline constexpr int kDayStrip = 400;
// The day labels on the strip: the label of grid column k has kFirstDayLabel + k (401 to 407).
inline constexpr int kFirstDayLabel = 401;
// The grid's scroller, and its star button, whose tag tells a tap on the star from a refresh.
inline constexpr int kGridScroll = 2002;
inline constexpr int kStarButton = 2121;
// The meteogram view's image area, inside its scroll view.
inline constexpr int kMeteogramImage = 3003;
// The favourite's star in a "Last visited" row, in the cell's content view.
inline constexpr int kRecentStar = 1001;
// The header and the background on the root view, sent to the back by the tables.
inline constexpr int kHeader = 8899;
inline constexpr int kBackground = 9988;

}  // namespace tags
