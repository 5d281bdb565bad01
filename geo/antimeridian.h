// Cutting a ring at the 180th meridian, for formats whose readers take
// longitudes only within -180..180 and draw no edge across that line
// (GeoJSON, RFC 7946, 3.1.9).
#pragma once

#include <vector>

#include "geo/position.h"

namespace vanemark {

// A closed counter-clockwise ring whose longitudes run on without jumps
// (as ArrowRing gives them, the first within -180..180), cut at the 180th
// meridian into the polygons that RFC 7946 asks for: one ring when it
// stays on one side, else a ring for every piece on either side, each
// closed, counter-clockwise, longitudes within -180..180 (the cut at 180 on
// the west piece, -180 on the east one). Edges are straight in longitude
// and latitude, as in GeoJSON.
std::vector<std::vector<tPosition>> SplitAtAntimeridian(const std::vector<tPosition>& ring);

}  // namespace vanemark
