// The tags by which views built in one file are found again in another. Each view gets its
// tag where it is built; the other files and the tests look it up by these names only.
#pragma once

namespace tags {

// The favourite, recents and pressure boxes on the root view, revealed by the first grid fill.
inline constexpr int kFavoriteBox = 10;
inline constexpr int kRecentsBox = 11;
inline constexpr int kPressureBox = 12;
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
// The header and the background on the root view, sent to the back by the tables.
inline constexpr int kHeader = 8899;
inline constexpr int kBackground = 9988;

}  // namespace tags
