// Shrinking a font until the text fits.
#include <gtest/gtest.h>

#include <vector>

#include "forms/font_fit.h"

namespace vanemark {
namespace {

// The size goes down one pixel at a time until the text fits both ways, and equal counts as
// fitting. With room for 95 across and 10 a pixel, 11 needs 110, 10 needs 100 and 9 needs 90, so 9
// is chosen.
TEST(FittingFontPixels, TheLargestThatFitsFromTheDesignedOneDown) {
  // The text takes `perPixel` times the character height across and down.
  struct Case {
    const char* name;
    int designed;
    tTextExtent room;
    tTextExtent perPixel;
    int pixels;
    // The sizes tried, in order. The smallest size is the last resort whether it fits or not, so
    // it is not measured.
    std::vector<int> measured;
  } cases[] = {
      {"fits as designed", 11, {110, kAnyHeight}, {10, 0}, 11, {11}},
      {"shrinks to the first that fits", 11, {95, kAnyHeight}, {10, 0}, 9, {11, 10, 9}},
      {"exactly as wide as the room fits", 11, {100, kAnyHeight}, {10, 0}, 10, {11, 10}},
      {"nothing fits: the smallest, not measured",
       11,
       {50, kAnyHeight},
       {10, 0},
       kSmallestFontPixels,
       {11, 10, 9}},
      {"too tall shrinks as well", 13, {1000, 300}, {10, 25}, 12, {13, 12}},
      {"both ways must fit", 13, {100, 300}, {10, 25}, 10, {13, 12, 11, 10}},
      {"the smallest stays, unmeasured", kSmallestFontPixels, {0, 0}, {10, 25}, kSmallestFontPixels, {}},
      {"smaller than the smallest stays", 6, {0, 0}, {10, 25}, 6, {}},
  };
  for (const Case& c : cases) {
    std::vector<int> measured;
    // Stands in for real text measurement and records each size it is asked for.
    const int pixels = FittingFontPixels(c.designed, c.room, [&](int size) {
      measured.push_back(size);
      return tTextExtent{size * c.perPixel.Width, size * c.perPixel.Height};
    });
    EXPECT_EQ(pixels, c.pixels) << c.name;
    EXPECT_EQ(measured, c.measured) << c.name;
  }
}

}  // namespace
}  // namespace vanemark
