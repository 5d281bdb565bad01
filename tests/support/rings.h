// Rings of positions as the tests look at them: their orientation and area,
// and exact equality of two positions.
#pragma once

#include <cstddef>
#include <vector>

#include "geo/position.h"

namespace vanemark {

// Twice the area in the plane of longitude and latitude: positive when the
// ring runs counter-clockwise with north up.
inline long double TwiceArea(const std::vector<tPosition>& ring) {
  long double sum = 0;
  for (size_t i = 0; i + 1 < ring.size(); ++i) {
    sum += ring[i].Lon * ring[i + 1].Lat - ring[i + 1].Lon * ring[i].Lat;
  }
  return sum;
}

inline bool Same(const tPosition& a, const tPosition& b) { return a.Lat == b.Lat && a.Lon == b.Lon; }

}  // namespace vanemark
