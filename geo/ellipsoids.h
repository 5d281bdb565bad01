// The table of reference ellipsoids, by the numbers the settings record and
// the track writer use.
//
// Nothing here keeps state or throws; every routine may run on any thread.
#pragma once

#include <cstdint>
#include <string>

namespace vanemark {

// The constants of one reference ellipsoid.
struct tGeoid {
  std::string Name;            // as in the table, e.g. "WGS_84"
  long double SemiMajor = 0;   // a, metres
  long double SemiMinor = 0;   // b, metres
  long double EccSquared = 0;  // e^2 = 2f - f^2
  long double Flattening = 0;  // f = |a - b| / a
};

// Fills all five fields of `geoid` for ellipsoid `number`. Numbers 1 to 19
// and 21 to 26 select their row of the table; every other number (0, 20,
// negatives, above 26) selects WGS 84. Never fails.
void GetGeoid(int32_t number, tGeoid& geoid);

// The two constants the geodesic needs, for the same numbers as GetGeoid
// and from the same arithmetic (so both give the same bits), without
// building the name on every leg.
struct tEllipsoidAxes {
  long double SemiMajor = 0;   // a, metres
  long double Flattening = 0;  // f = |a - b| / a
};
tEllipsoidAxes EllipsoidAxes(int32_t number);

}  // namespace vanemark
