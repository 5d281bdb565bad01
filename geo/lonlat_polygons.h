// A ring on the globe as the polygons that readers of GeoJSON and KML draw
// from it: straight edges in longitude and latitude (RFC 7946, 3.1.1), each
// polygon valid as OGC simple features and GEOS take it, with its corners
// as written to a given number of decimals.
//
// A ring whose corners are joined by geodesics on the ellipsoid can cross
// itself once its corners are joined by straight lines in longitude and
// latitude instead, most of all near a pole, where an edge of a few metres
// can swing through a hundred degrees of longitude; one that goes round a
// pole has no start or end in longitude at all. The readers take neither.
// And near a pole such a polygon may be a few hundred steps of the last
// decimal tall and a hundred degrees wide, so that rounding the corners
// alone can make edges cross.
#pragma once

#include <vector>

#include "geo/position.h"

namespace vanemark {

// `ring`, closed (first point repeated at the end), counter-clockwise on the
// globe (its inside on the left) and with less than half a turn of
// longitude along any edge, as the polygons that cover the same ground in
// longitude and latitude: each closed, counter-clockwise with north up, of
// some area, not crossing or touching itself, its corners on the grid of
// `decimals` decimals (1 to 7; rounded values, which DecimalText writes
// back exactly), longitudes within -180..180; the polygons meet one another
// at points only (the two sides of a cut at 180 and -180). Computed on that
// grid, with exact tests:
//
// - Longitudes are unwrapped along the ring, each edge the shorter way
//   round. A corner on a pole becomes the stretch of the pole's latitude
//   (+-90) between the meridians of its two edges, and an edge that runs
//   over a pole (its ends half a turn apart) goes up to that latitude,
//   along it and down again.
// - Where the ring crosses or touches itself (also across the wrap in
//   longitude, and where rounding makes it do so: snap rounding), it is
//   split into loops that do not. A loop that goes round a pole is closed
//   along the pole's latitude, from where it crosses the 180th meridian
//   nearest the pole; one that runs clockwise (a part that the straight
//   edges fold over) is turned round.
// - What the loops cover is joined into outermost loops (a loop inside
//   another adds nothing; a hole would be filled, though none has been
//   met), which are cut at the 180th meridian (SplitAtAntimeridian).
//
// A ring of an arrow away from the poles and the 180th meridian comes back
// alone and as it is, rounded. Pieces of no area on the grid (a touch of
// the meridian, a fold or sliver under one step) are left out, so a ring
// smaller than a step gives none. Throws nothing (beyond std::bad_alloc).
std::vector<std::vector<tPosition>> LonLatPolygons(const std::vector<tPosition>& ring, int decimals);

}  // namespace vanemark
