// Which of a grid's points carry arrows: those inside a box of latitudes
// and longitudes, thinned so that no two lie closer than a spacing on the
// WGS 84 ellipsoid. Chosen from the points' positions alone, so that a
// grid gives the same points at every valid time.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vanemark {

// A box of latitudes and longitudes, edges included, in degrees. West may
// lie east of East: the box then crosses the 180th meridian (170,-170 is
// twenty degrees wide).
struct tBoundingBox {
  double South = -90, West = -180, North = 90, East = 180;
  // Whether a point (longitude any multiple of 360 away counts the same)
  // lies inside. False for NaN.
  bool Contains(double lat, double lon) const;
};

// --bbox's text: four decimal numbers S,W,N,E in degrees, blanks allowed
// around them, a full stop for decimals. Legal texts:
//   "-40,10,-30,25"         40 S to 30 S, 10 E to 25 E
//   "-40, 10, -30, 25.5"
//   "-50,170,-30,-170"      across the 180th meridian: 170 E to 170 W
//   "-90,-180,90,180"       the whole globe
// Illegal texts and what() for them:
//   ""                      "no box given: write S,W,N,E in degrees, e.g. -40,10,-30,25"
//   "-40,10,-30"            "\"-40,10,-30\" has 3 numbers: write S,W,N,E in degrees, e.g. -40,10,-30,25"
//   "-40,10,-30,2x"         "\"2x\" is not a number of degrees"
//   "-30,10,-40,25"         "\"-30,10,-40,25\": the south edge -30 lies north of the north edge -40"
//   "-95,10,-30,25"         "\"-95,10,-30,25\": latitude -95 is not within -90..90"
//   "-40,10,-30,190"        "\"-40,10,-30,190\": longitude 190 is not within -180..180"
// Throws EFieldInput (field/field_input.h).
tBoundingBox ParseBoundingBox(const std::string& text);

// The distance between two points on the WGS 84 ellipsoid in metres,
// degrees in: the straight chord between them, lengthened to the arc of
// the normal section's radius of curvature along the chord at its middle
// (Euler's formula). Within 1 mm of the geodesic up to 100 km and 0.5 m up
// to 1000 km, which is what spacing points needs; not for far points.
double ShortDistance(double lat1, double lon1, double lat2, double lon2);

// The step of a grid of `lat`, `lon` (degrees, the same size), `ni` points
// a row (0 where rows differ): the median, over up to 4096 points spread
// through the grid, of the larger of the distances to the next point in
// the row and to the point below in the next row (for ni 0, to the next
// point in the list). 0 for fewer than two points.
double GridStep(const std::vector<double>& lat, const std::vector<double>& lon, std::size_t ni);

// The points that carry arrows, by index, in increasing order: those that
// `box` contains and, for a `spacing` above 0 (metres), as many of them as
// a greedy pass in the grid's order keeps such that no two are closer than
// `spacing` (ShortDistance). Every point left out lies within `spacing` of
// one kept before it, so no point that is `spacing` or farther from all
// kept ones is left out. Spacing 0 keeps every point in the box. Points
// with a NaN position are never kept. About a second for a million points
// at most, whatever the spacing.
std::vector<std::size_t> KeptPoints(const std::vector<double>& lat, const std::vector<double>& lon,
                                    const tBoundingBox& box, double spacing);

}  // namespace vanemark
