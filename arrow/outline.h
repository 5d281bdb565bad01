// The arrow's outline: its eight corners on the ellipsoid, the seven legs
// that reach them, and the check that its tip is a position on the globe.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "geo/position.h"

namespace vanemark {

// The eight points of the arrow whose tip is `tip`, pointing `heading`
// whole degrees clockwise from true north, `length` metres from tip to
// about the tail (0.993 L). Seven direct geodesic legs, each starting where
// the one before ended, on ellipsoid `ellipsoid` (0 is WGS 84):
//
//   leg  azimuth   distance   reaches
//   1    B - 30    0.5 L      right barb          (B, the back bearing, is
//   2    B + 90    0.125 L    right shaft/head     H + 180 for H < 180,
//   3    B         0.56 L     right tail corner    else H - 180)
//   4    B + 90    0.25 L     left tail corner
//   5    H         0.56 L     left shaft/head
//   6    B + 90    0.125 L    left barb
//   7    H + 30    0.5 L      the tip again
//
// Point 1 is the tip itself; point 8 is the computed end of leg 7, which on
// the ellipsoid misses the tip slightly (about 6 cm for 1 km at 34 deg S).
// Any heading and length go through: headings are not reduced to 0..359,
// and a negative length draws the arrow of the opposite heading. Never
// throws.
std::array<tPosition, 8> ArrowOutline(const tPosition& tip, int32_t heading, int32_t length,
                                      int32_t ellipsoid);

// The same outline for a heading and a length that may have decimals: the
// same legs, azimuths and distances, in long double. ArrowOutline is this
// with its whole numbers, bit for bit. Never throws.
std::array<tPosition, 8> ArrowOutlineDecimal(const tPosition& tip, long double heading, long double length,
                                             int32_t ellipsoid);

// One leg of the outline: its azimuth in degrees clockwise from true north
// (not reduced to 0..359) and its distance in metres (negative for a
// negative length).
struct tArrowLeg {
  long double Azimuth = 0;
  long double Distance = 0;
};

// The seven legs of the arrow pointing `heading` with length `length`, in
// the order ArrowOutline's table gives them: exactly the azimuths and
// distances that ArrowOutlineDecimal hands to the direct geodesic problem.
// Never throws.
std::array<tArrowLeg, 7> ArrowLegs(long double heading, long double length);

// An arrow that cannot be drawn: a tip that is no position on the globe
// (see CheckArrowTip), or, in KML, GPX and GeoJSON, an arrow too small for
// the positions written (ArrowPolygons in arrow/formats.h). what() is the
// message for the error box.
class ERangeError : public std::runtime_error {
 public:
  explicit ERangeError(const std::string& message);
};

// Throws ERangeError unless `tip` is a position on the globe: a latitude
// within -90..90 and a longitude within -180..180, both ends included,
// neither of them NaN. The messages, the latitude checked first:
//   "The arrow's tip latitude must lie between -90 and 90 degrees"
//   "The arrow's tip longitude must lie between -180 and 180 degrees"
// Every writer of an arrow's file calls it before it writes anything.
void CheckArrowTip(const tPosition& tip);

}  // namespace vanemark
