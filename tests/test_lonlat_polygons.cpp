#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "arrow/formats.h"
#include "geo/lonlat_polygons.h"
#include "support/rings.h"

namespace vanemark {
namespace {

using Ring = std::vector<tPosition>;

// A corner in steps of 1e-7 deg, as the polygons come out.
struct Step {
  int64_t lat, lon;
  bool operator==(const Step&) const = default;
};

// -1, 0 or 1: `c` right of, on or left of the line from `a` to `b`. The
// products stay below 2^63 for longitudes within -180..180.
int Side(const Step& a, const Step& b, const Step& c) {
  const int64_t left = (b.lon - a.lon) * (c.lat - a.lat), right = (b.lat - a.lat) * (c.lon - a.lon);
  return (left > right) - (left < right);
}

// `c` on the segment from `a` to `b`, ends included.
bool OnSegment(const Step& a, const Step& b, const Step& c) {
  return Side(a, b, c) == 0 && std::min(a.lon, b.lon) <= c.lon && c.lon <= std::max(a.lon, b.lon) &&
         std::min(a.lat, b.lat) <= c.lat && c.lat <= std::max(a.lat, b.lat);
}

bool Cross(const Step& a, const Step& b, const Step& c, const Step& d) {
  return Side(a, b, c) * Side(a, b, d) < 0 && Side(c, d, a) * Side(c, d, b) < 0;
}

// The two segments run along one another for some length.
bool Overlap(const Step& a, const Step& b, const Step& c, const Step& d) {
  if (Side(a, b, c) != 0 || Side(a, b, d) != 0) return false;
  const bool byLon = a.lon != b.lon;
  const auto lo = [byLon](const Step& x, const Step& y) {
    return byLon ? std::min(x.lon, y.lon) : std::min(x.lat, y.lat);
  };
  const auto hi = [byLon](const Step& x, const Step& y) {
    return byLon ? std::max(x.lon, y.lon) : std::max(x.lat, y.lat);
  };
  return std::min(hi(a, b), hi(c, d)) > std::max(lo(a, b), lo(c, d));
}

// Strictly inside the closed ring (not on it).
bool Inside(const std::vector<Step>& ring, const Step& p) {
  bool odd = false;
  for (size_t i = 0; i + 1 < ring.size(); ++i) {
    if (OnSegment(ring[i], ring[i + 1], p)) return false;
    const Step& a = ring[i];
    const Step& b = ring[i + 1];
    if ((a.lat > p.lat) != (b.lat > p.lat)) {
      const long double x =
          a.lon + static_cast<long double>(p.lat - a.lat) / (b.lat - a.lat) * (b.lon - a.lon);
      if (p.lon < x) odd = !odd;
    }
  }
  return odd;
}

// The polygons as OGC simple features take them, checked on their own
// terms: corners on the grid of 7 decimals, within -180..180 and -90..90;
// each ring closed, counter-clockwise, of some area, no corner repeated or
// on another edge, no edges crossing; no two polygons crossing, sharing a
// stretch of edge, or one holding a corner of another.
void ExpectValid(const std::vector<Ring>& polygons, const std::string& what) {
  SCOPED_TRACE(what);
  std::vector<std::vector<Step>> rings;
  for (const Ring& polygon : polygons) {
    std::vector<Step> ring;
    for (const tPosition& p : polygon) {
      const Step s{std::llround(p.Lat * 1e7L), std::llround(p.Lon * 1e7L)};
      ASSERT_NEAR(static_cast<double>(p.Lat * 1e7L), static_cast<double>(s.lat), 1e-6) << "on the grid";
      ASSERT_NEAR(static_cast<double>(p.Lon * 1e7L), static_cast<double>(s.lon), 1e-6) << "on the grid";
      ASSERT_LE(std::llabs(s.lon), 1800000000);
      ASSERT_LE(std::llabs(s.lat), 900000000);
      ring.push_back(s);
    }
    ASSERT_GE(ring.size(), 4u);
    ASSERT_EQ(ring.front(), ring.back()) << "closed";
    ASSERT_GT(TwiceArea(polygon), 0) << "counter-clockwise, some area";
    const size_t n = ring.size() - 1;
    for (size_t i = 0; i < n; ++i) {
      for (size_t j = 0; j < n; ++j) {
        if (j == i) continue;
        ASSERT_FALSE(ring[i] == ring[j]) << "corner " << i << " repeated";
        if ((j + 1) % n != i) {
          ASSERT_FALSE(OnSegment(ring[j], ring[j + 1], ring[i])) << "corner " << i << " on edge " << j;
        }
        if (j > i + 1 && !(i == 0 && j == n - 1)) {
          ASSERT_FALSE(Cross(ring[i], ring[i + 1], ring[j], ring[j + 1])) << "edges " << i << ", " << j;
        }
      }
    }
    rings.push_back(ring);
  }
  for (size_t r = 0; r < rings.size(); ++r) {
    for (size_t s = 0; s < rings.size(); ++s) {
      if (r == s) continue;
      for (size_t i = 0; i + 1 < rings[r].size(); ++i) {
        ASSERT_FALSE(Inside(rings[s], rings[r][i])) << "polygon " << r << " reaches into " << s;
        for (size_t j = 0; j + 1 < rings[s].size(); ++j) {
          ASSERT_FALSE(Cross(rings[r][i], rings[r][i + 1], rings[s][j], rings[s][j + 1]))
              << "polygons " << r << " and " << s << " cross";
          ASSERT_FALSE(Overlap(rings[r][i], rings[r][i + 1], rings[s][j], rings[s][j + 1]))
              << "polygons " << r << " and " << s << " share an edge";
        }
      }
    }
  }
}

long double TotalArea(const std::vector<Ring>& polygons) {
  long double sum = 0;
  for (const Ring& p : polygons) sum += TwiceArea(p) / 2;
  return sum;
}

Ring Closed(Ring ring) {
  ring.push_back(ring.front());
  return ring;
}

TEST(LonLatPolygons, PlainRingComesBackAsItIs) {
  const Ring ring = ArrowRing(ArrowOutlineDecimal({-33.9L, 18.4L}, 45, 3704, 0));
  const auto polygons = LonLatPolygons(ring, 7);
  ASSERT_EQ(polygons.size(), 1u);
  ASSERT_EQ(polygons[0].size(), ring.size());
  for (size_t i = 0; i < ring.size(); ++i) {
    EXPECT_EQ(polygons[0][i].Lat, std::round(ring[i].Lat * 1e7L) / 1e7L) << i;
    EXPECT_EQ(polygons[0][i].Lon, std::round(ring[i].Lon * 1e7L) / 1e7L) << i;
  }
}

// Rings drawn for what they show (as (lat, lon), counter-clockwise on the
// globe), with the polygons they must give.
TEST(LonLatPolygons, CrossingsPolesAndTheMeridian) {
  struct Case {
    const char* name;
    Ring ring;
    size_t parts;
    long double area;  // deg^2 in longitude and latitude
    int reachesPole;   // a corner at latitude 90 (1), -90 (-1), or none (0)
  } cases[] = {
      // Straight edges that cross: two triangles that meet where they cross.
      {"a bow tie", Closed({{0, 0}, {1, 2}, {0, 2}, {1, 0}}), 2, 1, 0},
      // GEOS takes no ring that touches itself: two that meet there.
      {"a ring that touches itself", Closed({{0, 0}, {0, 2}, {1, 1}, {2, 2}, {2, 0}, {1, 1}}), 2, 2, 0},
      // A way there and back along one line has no area: two squares.
      {"a bridge there and back",
       Closed({{0, 0}, {0, 1}, {1, 1}, {1, 3}, {0, 3}, {0, 4}, {2, 4}, {2, 3}, {1, 3}, {1, 1}, {1, 0}}), 2, 3,
       0},
      // Eastwards round the north pole: up to it, from -180 to 180.
      {"round the north pole", Closed({{89, 0}, {89, 90}, {89, 180}, {89, 270}}), 1, 360, 1},
      {"round the south pole", Closed({{-89, 0}, {-89, -90}, {-89, -180}, {-89, -270}}), 1, 360, -1},
      {"round the north pole off the grid's meridians", Closed({{89, 10}, {88, 100}, {89, 190}, {88, 280}}),
       1, 360 * 1.5L, 1},
      // A corner on the pole: along latitude 90 between its two edges.
      {"a corner on the north pole", Closed({{90, 123}, {89, -30}, {89, 30}}), 1, 60, 1},
      {"a corner on the south pole", Closed({{-90, 0}, {-89, 30}, {-89, -30}}), 1, 60, -1},
      // An edge from one meridian to the opposite one runs over the pole:
      // the ring goes up to it there, not across the map.
      {"an edge over the pole", Closed({{89, 0}, {87, 90}, {88, 180}}), 1, 2 * 90 + 2.5L * 90, 1},
      {"across the meridian", Closed({{0, 179}, {0, 181}, {1, 181}, {1, 179}}), 2, 2, 0},
      // Longitudes that run on beyond -180 are moved back by a turn.
      {"across -180 from beyond it", Closed({{80, -200}, {80, -170}, {81, -165}}), 2, 15, 0},
      {"wholly beyond -180", Closed({{80, -250}, {80, -200}, {81, -190}}), 1, 25, 0},
      {"smaller than the grid", Closed({{0, 0}, {0, 0.00000001L}, {0.00000001L, 0}}), 0, 0, 0},
  };
  for (const Case& c : cases) {
    const auto polygons = LonLatPolygons(c.ring, 7);
    ExpectValid(polygons, c.name);
    EXPECT_EQ(polygons.size(), c.parts) << c.name;
    EXPECT_NEAR(static_cast<double>(TotalArea(polygons)), static_cast<double>(c.area), 1e-6) << c.name;
    bool north = false, south = false;
    for (const Ring& p : polygons) {
      for (const tPosition& q : p) north |= q.Lat == 90, south |= q.Lat == -90;
    }
    EXPECT_EQ(north, c.reachesPole == 1) << c.name;
    EXPECT_EQ(south, c.reachesPole == -1) << c.name;
  }
}

// Arrows where straight edges in longitude and latitude go wrong: near and
// over the poles, where an edge of a few metres swings through a hundred
// degrees and rounding to 7 decimals moves corners across edges, and at the
// 180th meridian. Every one gives valid polygons, and one of some area.
TEST(LonLatPolygons, ArrowsNearPolesAndTheMeridianAreValid) {
  const tPosition tips[] = {{90, 0},
                            {-90, 0},
                            {89.99L, 0},
                            {-89.99L, 0},
                            {89.9999L, 0},
                            {89.999L, 180},
                            {-89.999L, -180},
                            {89.9999967L, -127.9096974L},
                            {85, -180},
                            {0, 180},
                            {0, -179.999L},
                            {-89.9999974L, 180},
                            {-89.99999L, 179.9999999L}};
  for (const tPosition& tip : tips) {
    for (int heading = 0; heading < 360; heading += 15) {
      for (const long double length : {1.0L, 5.0L, 100.0L, 5000.0L, 100000.0L, 1000000.0L}) {
        const std::string what = std::to_string(static_cast<double>(tip.Lat)) + " " +
                                 std::to_string(static_cast<double>(tip.Lon)) + " heading " +
                                 std::to_string(heading) + " length " +
                                 std::to_string(static_cast<double>(length));
        const auto polygons = LonLatPolygons(ArrowRing(ArrowOutlineDecimal(tip, heading, length, 0)), 7);
        ExpectValid(polygons, what);
        EXPECT_GT(TotalArea(polygons), 0) << what;
        if (HasFatalFailure()) return;
      }
    }
  }
  // Arrows that random tips, headings and lengths near the poles found
  // wrong on the way here.
  struct Arrow {
    const char* name;
    tPosition tip;
    long double heading, length;
  } arrows[] = {
      {"edges crossing in turn, split at one crossing, still cross at the next", {-89.99L, 0}, 222, 5000},
      {"a fold inside another loop", {89.9999L, 179.999L}, 150, 1699.739L},
      {"an edge along the seam's meridian, 1e-13 deg off", {89.9735052L, -180}, 210, 5000},
      {"a corner on the meridian of the edge after it, at the pole", {90, 0}, 90, 26.014L},
      {"crossings a step apart, rounded across each other", {-89.99999L, 53.6464467L}, 233.143125L, 10},
      {"a fold across the seam, inside the ring round the pole", {89.9999248L, 35.0931023L}, 172, 100},
      {"a fold that shares a stretch with the ring, once rounded", {-89.999997431L, 180}, 221.528227L, 1},
      {"crossings that rounding keeps making anew", {-89.9999962L, 179.9992979L}, 352.344085L, 1},
  };
  for (const Arrow& a : arrows) {
    const auto polygons = LonLatPolygons(ArrowRing(ArrowOutlineDecimal(a.tip, a.heading, a.length, 0)), 7);
    ExpectValid(polygons, a.name);
    EXPECT_GT(TotalArea(polygons), 0) << a.name;
  }
}

}  // namespace
}  // namespace vanemark
