#include "arrow/outline.h"

#include <cmath>

#include "geo/vincenty.h"

namespace vanemark {

std::array<tPosition, 8> ArrowOutline(const tPosition& tip, int32_t heading, int32_t length,
                                      int32_t ellipsoid) {
  return ArrowOutlineDecimal(tip, heading, length, ellipsoid);
}

std::array<tArrowLeg, 7> ArrowLegs(long double heading, long double length) {
  // For a whole heading every azimuth below is a whole number of at most 33
  // bits, which long double (and double) holds exactly: the sums are those
  // of 64-bit integers, even for headings near the ends of int32_t, where
  // 32-bit sums would overflow.
  const long double H = heading;
  const long double B = H < 180 ? H + 180 : H - 180;
  const long double L = length;
  return {{
      {B - 30, L * 0.5L},
      {B + 90, L * 0.125L},
      {B, L * 0.56L},
      {B + 90, L * 0.25L},
      {H, L * 0.56L},
      {B + 90, L * 0.125L},
      {H + 30, L * 0.5L},
  }};
}

std::array<tPosition, 8> ArrowOutlineDecimal(const tPosition& tip, long double heading, long double length,
                                             int32_t ellipsoid) {
  const auto legs = ArrowLegs(heading, length);
  std::array<tPosition, 8> points;
  points[0] = tip;
  tDirect direct;
  for (size_t i = 0; i < legs.size(); ++i) {
    direct.Ellipsoid = ellipsoid;
    direct.StartPos = points[i];
    direct.Azimuth = legs[i].Azimuth;
    direct.Distance = legs[i].Distance;
    VincentyDirect(direct);
    points[i + 1] = direct.EndPos;
  }
  return points;
}

ERangeError::ERangeError(const std::string& message) : std::runtime_error(message) {}

void CheckArrowTip(const tPosition& tip) {
  // Written so that a NaN fails the test as well.
  if (!(std::fabs(tip.Lat) <= 90)) {
    throw ERangeError("The arrow's tip latitude must lie between -90 and 90 degrees");
  }
  if (!(std::fabs(tip.Lon) <= 180)) {
    throw ERangeError("The arrow's tip longitude must lie between -180 and 180 degrees");
  }
}

}  // namespace vanemark
