// Cutting rings and lines at the 180th meridian, for formats whose readers
// take longitudes only within -180..180 and draw no edge across that line
// (GeoJSON, RFC 7946, 3.1.9; KML and GPX as GDAL and QGIS read them).
// Edges are straight in longitude and latitude, as those readers draw them.
#pragma once

#include <vector>

#include "geo/position.h"

namespace vanemark {

// A closed counter-clockwise ring that does not cross itself, its
// longitudes running on without jumps from any start (they may reach
// beyond -180..180, and span more than a turn, as a ring closed along a
// pole does), cut at every meridian 180 + 360 k it crosses into the
// polygons that RFC 7946 asks for: the ring alone when it crosses none,
// else a ring for every piece between two such meridians. Each piece is
// closed, counter-clockwise, and moved by whole turns into -180..180 (a cut
// is at 180 on the west piece, at -180 on the east one). A piece that only
// touches a meridian, with no area beyond it, is left out. A ring found to
// cross itself (a meridian crossed an odd number of times) is returned
// whole.
std::vector<std::vector<tPosition>> SplitAtAntimeridian(const std::vector<tPosition>& ring);

// A closed ring as a line, for GPX: its longitudes unwrapped along the way
// (each step the shorter way round, as ArrowRing's edges go), then cut
// wherever it crosses the 180th meridian into runs whose longitudes all lie
// within -180..180. A run ends on the meridian and the next one starts at the
// same latitude on its other side (180 and -180), so consecutive points of
// a run never differ by more than 180 degrees of longitude. A ring that
// never crosses comes back whole (its first point repeated at the end);
// one that does starts at a crossing, and its last run ends at the crossing
// where the first one starts.
std::vector<std::vector<tPosition>> SplitLineAtAntimeridian(const std::vector<tPosition>& ring);

}  // namespace vanemark
