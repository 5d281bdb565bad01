// Shrinking a text's font until the text fits its room: the main window's
// labels and the help window's text. The front ends measure the text in
// their own way; how far and in which steps the font shrinks is decided
// here.
#pragma once

#include <functional>
#include <limits>

namespace vanemark {

// The smallest font a label or the help text is shrunk to so that it fits.
constexpr int kSmallestFontPixels = 8;

// The room a text has, or the room it takes, in pixels.
struct tTextExtent {
  int Width;
  int Height;
};

// A room with no limit in height, for a line that only has to fit across.
constexpr int kAnyHeight = std::numeric_limits<int>::max();

// The character height, in pixels, at which the text fits `room`: the
// largest from `pixels` down, one pixel at a time, at which neither the
// width nor the height that `measure` gives for it is larger than the
// room's. kSmallestFontPixels when nothing larger fits (the text is then
// cut off, never shrunk further); `pixels` itself when that is not larger
// than kSmallestFontPixels. `measure` is asked for the heights above
// kSmallestFontPixels only, largest first, and no further than the first
// that fits.
//   measure gives 100 wide at 11, 90 at 10, 80 at 9; room 95 wide:  10
//   the same with room 50 wide:                                      8
int FittingFontPixels(int pixels, tTextExtent room, const std::function<tTextExtent(int pixels)>& measure);

}  // namespace vanemark
