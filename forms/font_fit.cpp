/*
 * Steps a font size down until the measured text fits, calling `measure` once for each size tried.
 */
#include "forms/font_fit.h"

namespace vanemark {

int FittingFontPixels(int pixels, tTextExtent room, const std::function<tTextExtent(int pixels)>& measure) {
  for (; pixels > kSmallestFontPixels; --pixels) {
    const tTextExtent extent = measure(pixels);
    if (extent.Width <= room.Width && extent.Height <= room.Height) break;
  }
  return pixels;
}

}  // namespace vanemark
