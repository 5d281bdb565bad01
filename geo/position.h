// A position on the globe as the program holds it.
#pragma once

namespace vanemark {

// Decimal degrees, north and east positive, in 80-bit extended precision.
// Always copied whole.
struct tPosition {
  long double Lat = 0;
  long double Lon = 0;
};

}  // namespace vanemark
