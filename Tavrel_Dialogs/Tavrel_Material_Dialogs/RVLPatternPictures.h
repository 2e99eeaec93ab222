#pragma once

namespace RVL {

class TRVLImageList;

// The number of pattern pictures and their size.
constexpr int PatternPictureCount = 36;
constexpr int PatternPictureWidth = 120;
constexpr int PatternPictureHeight = 48;

// Fills Images (which must be of 120 x 48) with the 36 rendered pattern samples, in the order of
// the pattern names (agate, average, boxed, bozo, brick, ...; 14 and 21 are black), replacing
// what it held.
void LoadPatternPictures(TRVLImageList &Images);

} // namespace RVL
