/*
 * Builds one track text from many arrows in two passes, the first refusing bad input, the second
 * appending each arrow's eight outline points under a shared head.
 */
#include "arrow/field_track.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "arrow/outline.h"

namespace vanemark {

std::string FieldTrackText(const std::vector<tTrackArrow>& arrows, const tLocalTime& validTime,
                           const std::string& description, int32_t colour, int32_t fillStyle) {
  for (const tTrackArrow& arrow : arrows) {
    CheckArrowTip(arrow.Tip);
    if (!std::isfinite(arrow.Heading) || !std::isfinite(arrow.Length)) {
      throw std::invalid_argument("The arrow's heading and length must be numbers");
    }
  }
  const std::string dateTime = TrackDateTimeText(validTime);
  const long double day = DayCount(validTime);
  // The head states the point count before any point is appended, so the factor 8 must match the
  // outline's size: three arrows give 24.
  std::string file = TrackHeadText(colour, description, fillStyle, arrows.size() * 8);
  for (const tTrackArrow& arrow : arrows) {
    const std::array<tPosition, 8> points = ArrowOutlineDecimal(arrow.Tip, arrow.Heading, arrow.Length, 0);
    for (size_t i = 0; i < points.size(); ++i) AppendTrackPoint(file, points[i], i == 0, day, dateTime);
  }
  return file;
}

}  // namespace vanemark
