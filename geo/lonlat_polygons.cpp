#include "geo/lonlat_polygons.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "geo/antimeridian.h"

namespace vanemark {

namespace {

using ld = long double;
using Ring = std::vector<tPosition>;

// Products of two differences on the grid below (at most about 7.2e9 steps
// of longitude by 1.8e9 of latitude) stay below 2^64, which the 64-bit
// significand of the x87's long double holds exactly: the tests of sides
// are exact.
static_assert(std::numeric_limits<ld>::digits >= 64, "exact products of grid differences");

// An edge whose ends lie within this of half a turn apart in longitude runs
// over a pole: a geodesic that leaves on one meridian and arrives on the
// opposite one. The legs that do (those heading due north or south past a
// pole) come out of the direct problem at 180 to about 1e-12 deg; an edge
// that passes a pole by more than that keeps the side it passes on.
constexpr ld kOverPole = 1e-9L;

// A position on the grid of the decimals written, in whole steps of the
// last decimal.
struct tPoint {
  int64_t lat, lon;
  bool operator==(const tPoint&) const = default;
};
using Points = std::vector<tPoint>;

tPoint Moved(const tPoint& p, int64_t lon) { return {p.lat, p.lon + lon}; }

// A ring in the plane of longitude and latitude, open: each corner once,
// the edge from the last corner ending at the first moved east by `winding`
// steps (0, or a turn for a ring that goes round a pole).
struct tPath {
  Points points;
  int64_t winding = 0;

  size_t size() const { return points.size(); }
  // Where edge i (from corner i) ends.
  tPoint End(size_t i) const { return i + 1 < points.size() ? points[i + 1] : Moved(points[0], winding); }
};

// 1 when `c` lies left of the line from `a` to `b` (north up), -1 right, 0
// on it. Exact.
int Side(const tPoint& a, const tPoint& b, const tPoint& c) {
  const ld left = static_cast<ld>(b.lon - a.lon) * static_cast<ld>(c.lat - a.lat);
  const ld right = static_cast<ld>(b.lat - a.lat) * static_cast<ld>(c.lon - a.lon);
  return (left > right) - (left < right);
}

// Whether `c`, on the line through `a` and `b`, lies strictly between them.
bool Between(const tPoint& a, const tPoint& b, const tPoint& c) {
  const auto within = [](int64_t x, int64_t y, int64_t z) { return (x < z && z < y) || (y < z && z < x); };
  return a.lon != b.lon ? within(a.lon, b.lon, c.lon) : within(a.lat, b.lat, c.lat);
}

// Twice the area of a closed ring, positive when it runs counter-clockwise;
// exact when small.
ld TwiceArea(const Points& ring) {
  ld sum = 0;
  for (size_t i = 1; i + 1 < ring.size(); ++i) {
    const tPoint& o = ring[0];
    sum += static_cast<ld>(ring[i].lon - o.lon) * static_cast<ld>(ring[i + 1].lat - o.lat) -
           static_cast<ld>(ring[i + 1].lon - o.lon) * static_cast<ld>(ring[i].lat - o.lat);
  }
  return sum;
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The whole turns (multiples of `turn`) by which edge j of `q` can be moved
// to meet edge i of `p` in longitude; only 0 in the plane (`turn` 0).
struct tTurns {
  int64_t first, last;
};
tTurns TurnsToMeet(const tPath& p, size_t i, const tPath& q, size_t j, int64_t turn) {
  if (turn == 0) return {0, 0};
  const tPoint a = p.points[i], b = p.End(i), c = q.points[j], d = q.End(j);
  const int64_t iWest = std::min(a.lon, b.lon), iEast = std::max(a.lon, b.lon);
  const int64_t jWest = std::min(c.lon, d.lon), jEast = std::max(c.lon, d.lon);
  return {-FloorDiv(jEast - iWest, turn), FloorDiv(iEast - jWest, turn)};
}

// Drops corners that repeat the one before them, and those where the path
// turns straight back along the line it came on (a corner of an arrow whose
// tip is on a pole can lie on the meridian of the edge after it): neither
// has area, and a spike would lie along an edge of its own ring.
void DropSpikes(tPath& path) {
  for (bool dropped = true; dropped;) {
    Points& p = path.points;
    dropped = false;
    for (size_t i = 0; i < p.size() && p.size() > 1; ++i) {
      const size_t n = p.size();
      const tPoint before = i > 0 ? p[i - 1] : Moved(p[n - 1], -path.winding);
      const tPoint& at = p[i];
      const tPoint after = path.End(i);
      const ld back = static_cast<ld>(at.lon - before.lon) * static_cast<ld>(after.lon - at.lon) +
                      static_cast<ld>(at.lat - before.lat) * static_cast<ld>(after.lat - at.lat);
      if (at == after || (n > 2 && Side(before, at, after) == 0 && back < 0)) {
        p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
        dropped = true;
        break;
      }
    }
  }
}

// A point to go into edge `edge` of path `path`, in that edge's longitudes.
struct tInsert {
  size_t path, edge;
  tPoint at;
};

// Puts each point into its edge, in order along it, leaving out those that
// fall on one of its ends or on one put in before. True if any went in.
bool InsertAll(std::vector<tPath>& paths, std::vector<tInsert> inserts) {
  if (inserts.empty()) return false;
  // How far along the edge, as its projection on it.
  const auto distance = [&paths](const tInsert& x) {
    const tPoint a = paths[x.path].points[x.edge], b = paths[x.path].End(x.edge);
    return static_cast<ld>(x.at.lon - a.lon) * static_cast<ld>(b.lon - a.lon) +
           static_cast<ld>(x.at.lat - a.lat) * static_cast<ld>(b.lat - a.lat);
  };
  std::sort(inserts.begin(), inserts.end(), [&distance](const tInsert& x, const tInsert& y) {
    if (x.path != y.path) return x.path < y.path;
    return x.edge != y.edge ? x.edge < y.edge : distance(x) < distance(y);
  });
  bool any = false;
  for (size_t r = 0, k = 0; r < paths.size(); ++r) {
    tPath& path = paths[r];
    Points result;
    for (size_t e = 0; e < path.size(); ++e) {
      result.push_back(path.points[e]);
      const tPoint end = path.End(e);
      for (; k < inserts.size() && inserts[k].path == r && inserts[k].edge == e; ++k) {
        if (inserts[k].at == result.back() || inserts[k].at == end) continue;  // also a pixel found twice
        result.push_back(inserts[k].at);
        any = true;
      }
    }
    path.points = result;
  }
  return any;
}

// Calls `visit(r, i, s, j, shift)` for every two edges, edge i of path r and
// edge j of path s moved east by `shift` steps, that may meet: each pair
// once, moved by every whole turn that brings them together on the
// cylinder (`turn` steps round; the plane when 0), neighbours that share a
// corner left out.
template <class Visit>
void ForEdgePairs(const std::vector<tPath>& paths, int64_t turn, const Visit& visit) {
  for (size_t r = 0; r < paths.size(); ++r) {
    const size_t n = paths[r].size();
    for (size_t i = 0; i < n; ++i) {
      for (size_t s = r; s < paths.size(); ++s) {
        for (size_t j = s == r ? i + 1 : 0; j < paths[s].size(); ++j) {
          const tTurns turns = TurnsToMeet(paths[r], i, paths[s], j, turn);
          for (int64_t k = turns.first; k <= turns.last; ++k) {
            const int64_t shift = k * turn;
            if (s == r &&
                ((j == i + 1 && shift == 0) || (i == 0 && j == n - 1 && shift == -paths[r].winding))) {
              continue;
            }
            visit(r, i, s, j, shift);
          }
        }
      }
    }
  }
}

// Whether the segment from `a` to `b` passes through the pixel of `p`, the
// square of one step about it, edges included. Exact: with `base` the side
// test of `p`, a corner of the pixel lies at 2 base +-dx +-dy (doubled),
// and the segment misses the pixel when all four have one sign.
bool Passes(const tPoint& a, const tPoint& b, const tPoint& p) {
  if (p.lon < std::min(a.lon, b.lon) || p.lon > std::max(a.lon, b.lon) || p.lat < std::min(a.lat, b.lat) ||
      p.lat > std::max(a.lat, b.lat)) {
    return false;
  }
  const ld dx = static_cast<ld>(b.lon - a.lon), dy = static_cast<ld>(b.lat - a.lat);
  const ld base = dx * static_cast<ld>(p.lat - a.lat) - dy * static_cast<ld>(p.lon - a.lon);
  return std::fabs(2 * base) <= std::fabs(dx) + std::fabs(dy);
}

// Snap rounding (Hobby, 1999): where edges cross, the crossing rounded to
// the grid is a hot pixel, as is every corner, and every edge that passes
// through a hot pixel is bent through its centre. The rounded edges then
// cross nowhere; they may touch or run along one another, which the steps
// after this take care of. True if any edges crossed.
bool SnapRound(std::vector<tPath>& paths, int64_t turn) {
  Points hot;
  ForEdgePairs(paths, turn, [&](size_t r, size_t i, size_t s, size_t j, int64_t shift) {
    const tPoint a = paths[r].points[i], b = paths[r].End(i);
    const tPoint c = Moved(paths[s].points[j], shift), d = Moved(paths[s].End(j), shift);
    if (Side(a, b, c) * Side(a, b, d) >= 0 || Side(c, d, a) * Side(c, d, b) >= 0) return;
    const ld dx = static_cast<ld>(b.lon - a.lon), dy = static_cast<ld>(b.lat - a.lat);
    const ld ex = static_cast<ld>(d.lon - c.lon), ey = static_cast<ld>(d.lat - c.lat);
    const ld t =
        (static_cast<ld>(c.lon - a.lon) * ey - static_cast<ld>(c.lat - a.lat) * ex) / (dx * ey - dy * ex);
    hot.push_back({a.lat + std::llround(t * dy), a.lon + std::llround(t * dx)});
  });
  if (hot.empty()) return false;
  for (const tPath& path : paths) hot.insert(hot.end(), path.points.begin(), path.points.end());
  std::vector<tInsert> inserts;
  for (size_t r = 0; r < paths.size(); ++r) {
    for (size_t i = 0; i < paths[r].size(); ++i) {
      const tPoint a = paths[r].points[i], b = paths[r].End(i);
      const int64_t west = std::min(a.lon, b.lon), east = std::max(a.lon, b.lon);
      for (const tPoint& h : hot) {
        // The pixel, moved by whole turns into the edge's longitudes.
        const int64_t first = turn == 0 ? 0 : -FloorDiv(h.lon - west, turn);
        const int64_t last = turn == 0 ? 0 : FloorDiv(east - h.lon, turn);
        for (int64_t k = first; k <= last; ++k) {
          const tPoint p = Moved(h, k * turn);
          if (!(p == a) && !(p == b) && Passes(a, b, p)) inserts.push_back({r, i, p});
        }
      }
    }
  }
  InsertAll(paths, inserts);
  return true;
}

// Puts every corner that lies on an edge (inside it, not at its ends) into
// that edge, so that edges meet at corners only.
void InsertTouches(std::vector<tPath>& paths, int64_t turn) {
  std::vector<tInsert> inserts;
  for (size_t s = 0; s < paths.size(); ++s) {
    for (size_t j = 0; j < paths[s].size(); ++j) {
      const tPoint c = paths[s].points[j], d = paths[s].End(j);
      for (size_t r = 0; r < paths.size(); ++r) {
        for (size_t i = 0; i < paths[r].size(); ++i) {
          const tTurns turns = TurnsToMeet(paths[s], j, paths[r], i, turn);
          for (int64_t k = turns.first; k <= turns.last; ++k) {
            const tPoint v = Moved(paths[r].points[i], k * turn);
            if (Side(c, d, v) == 0 && Between(c, d, v)) inserts.push_back({s, j, v});
          }
        }
      }
    }
  }
  InsertAll(paths, inserts);
}

// Whether two points on the cylinder (`turn` steps round; the plane when
// 0) are one.
bool SamePoint(const tPoint& a, const tPoint& b, int64_t turn) {
  return a.lat == b.lat && (turn == 0 ? a.lon == b.lon : (a.lon - b.lon) % turn == 0);
}

// Directions from a point, in the order of their angle counter-clockwise
// from east. Exact.
bool Before(const tPoint& u, const tPoint& v) {
  const auto upper = [](const tPoint& w) { return w.lat > 0 || (w.lat == 0 && w.lon > 0); };
  if (upper(u) != upper(v)) return upper(u);
  return Side({0, 0}, u, v) > 0;
}

// Paths that cross nowhere but where they pass a point more than once, as
// closed curves that do not cross one another (Seifert's
// smoothing): their edges are taken apart, and wherever edges meet, those
// that arrive there are paired anew with those that leave, so that no two
// pairs cross at the point. The direction of every edge is kept, and with
// it how often the curves go round any place; an edge that another runs
// back along (as rounding can make two edges do) pairs with it at both ends
// into a curve of two points, which has no area and goes. Each curve is
// returned as a path of its own.
std::vector<tPath> Smooth(const std::vector<tPath>& paths, int64_t turn) {
  struct tEdge {
    tPoint from, to;
  };
  std::vector<tEdge> edges;
  for (const tPath& path : paths) {
    for (size_t i = 0; i < path.size(); ++i) edges.push_back({path.points[i], path.End(i)});
  }
  const size_t n = edges.size();

  // next[i]: the edge to leave by after arriving along edge i.
  std::vector<size_t> next(n);
  const auto key = [turn](const tPoint& p) {
    return std::pair{p.lat, turn == 0 ? p.lon : p.lon - FloorDiv(p.lon, turn) * turn};
  };
  struct tEnd {
    std::pair<int64_t, int64_t> at;
    tPoint direction;  // of the edge away from the point
    bool arrives;
    size_t edge;
  };
  std::vector<tEnd> ends;
  for (size_t i = 0; i < n; ++i) {
    const tEdge& e = edges[i];
    const tPoint along{e.to.lat - e.from.lat, e.to.lon - e.from.lon};
    ends.push_back({key(e.from), along, false, i});
    ends.push_back({key(e.to), {-along.lat, -along.lon}, true, i});
  }
  // At each point, the ends in the order of their direction's angle
  // counter-clockwise from east; an arriving edge before a leaving one in
  // the same direction, so that the two pair (a spike, dropped later).
  std::sort(ends.begin(), ends.end(), [](const tEnd& x, const tEnd& y) {
    if (x.at != y.at) return x.at < y.at;
    if (Before(x.direction, y.direction)) return true;
    if (Before(y.direction, x.direction)) return false;
    return x.arrives && !y.arrives;
  });
  for (size_t first = 0, last; first < ends.size(); first = last) {
    for (last = first + 1; last < ends.size() && ends[last].at == ends[first].at;) ++last;
    // Counter-clockwise, each arriving edge pairs with the first leaving
    // one not yet paired, as brackets do: started where the count of
    // arriving less leaving edges is lowest, no pairs cross.
    size_t start = first;
    for (int64_t count = 0, lowest = 0, k = first; k < static_cast<int64_t>(last); ++k) {
      count += ends[static_cast<size_t>(k)].arrives ? 1 : -1;
      if (count < lowest) lowest = count, start = static_cast<size_t>(k) + 1;
    }
    std::vector<size_t> open;
    for (size_t k = 0; k < last - first; ++k) {
      const tEnd& end = ends[first + (start - first + k) % (last - first)];
      if (end.arrives) {
        open.push_back(end.edge);
      } else {
        next[open.back()] = end.edge;
        open.pop_back();
      }
    }
  }

  // Follow the edges as paired, each curve from its first edge not yet
  // taken round to it again, longitudes running on.
  std::vector<tPath> curves;
  std::vector<bool> taken(n, false);
  for (size_t first = 0; first < n; ++first) {
    if (taken[first]) continue;
    tPath curve;
    tPoint at = edges[first].from;
    for (size_t edge = first; !taken[edge]; edge = next[edge]) {
      taken[edge] = true;
      curve.points.push_back(at);
      at = {edges[edge].to.lat, at.lon + (edges[edge].to.lon - edges[edge].from.lon)};
    }
    curve.winding = at.lon - curve.points[0].lon;
    curves.push_back(curve);
  }
  return curves;
}

// A closed curve that does not cross itself, split into loops wherever it
// comes back to a point it passed (the same point a whole number of turns
// away, on the cylinder): each loop goes from that point round to it again,
// and the walk goes on from there, moved back by the loop's winding so that
// its longitudes run on. The curve passes such a point without crossing, so
// the loops neither cross one another nor themselves.
std::vector<tPath> SplitIntoLoops(const tPath& path, int64_t turn) {
  std::vector<tPath> loops;
  Points stack;
  int64_t offset = 0;
  for (const tPoint& p : path.points) {
    const tPoint at = Moved(p, offset);
    const auto again = std::find_if(stack.begin(), stack.end(),
                                    [&at, turn](const tPoint& q) { return SamePoint(q, at, turn); });
    if (again == stack.end()) {
      stack.push_back(at);
      continue;
    }
    loops.push_back({Points(again, stack.end()), at.lon - again->lon});
    offset -= loops.back().winding;
    stack.erase(again + 1, stack.end());
  }
  loops.push_back({stack, path.winding + offset});
  return loops;
}

// The paths untangled on the grid and split into loops that neither cross
// nor touch themselves, nor cross one another.
std::vector<tPath> Untangle(std::vector<tPath> paths, int64_t turn) {
  for (tPath& path : paths) DropSpikes(path);
  // One pass leaves no crossings; the bound only stops what rounding in
  // long double might leave, which then goes on as it is.
  for (int pass = 0; pass < 4 && SnapRound(paths, turn); ++pass) {
    for (tPath& path : paths) DropSpikes(path);
  }
  InsertTouches(paths, turn);
  std::vector<tPath> loops;
  for (tPath& curve : Smooth(paths, turn)) {
    DropSpikes(curve);
    for (tPath& loop : SplitIntoLoops(curve, turn)) {
      DropSpikes(loop);
      if (loop.size() >= 3 || loop.winding != 0) loops.push_back(loop);
    }
  }
  return loops;
}

// A loop as a closed ring in the plane, either way round.
Points ClosedRing(const tPath& loop, int64_t steps) {
  const Points& p = loop.points;
  const size_t n = p.size();
  Points ring;
  if (loop.winding == 0) {
    ring = p;
    ring.push_back(p.front());
    return ring;
  }
  // Round a pole, the one nearer the loop (a ring that crosses itself on
  // the ellipsoid, as an arrow twisted by the meridians turning round a
  // pole can, may go round it either way), closed along the pole's
  // latitude. The seam goes up the 180th meridian from where the loop
  // crosses it nearest the pole, which no edge crosses again: the cut there
  // leaves the two sides at 180 and -180, and no edge runs along the seam.
  const auto nearest = std::max_element(p.begin(), p.end(), [](const tPoint& x, const tPoint& y) {
    return std::llabs(x.lat) < std::llabs(y.lat);
  });
  const int64_t pole = (nearest->lat > 0 ? 90 : -90) * steps;
  const int64_t turn = 360 * steps;
  size_t seamEdge = 0;
  tPoint seam{-pole, 0};
  for (size_t i = 0; i < n; ++i) {
    const tPoint a = p[i], b = loop.End(i);
    const int64_t west = std::min(a.lon, b.lon), east = std::max(a.lon, b.lon);
    for (int64_t line = 180 * steps - FloorDiv(180 * steps - west, turn) * turn; line <= east; line += turn) {
      for (const tPoint& at : {a.lon == b.lon ? a
                                              : tPoint{a.lat + std::llround(static_cast<ld>(line - a.lon) /
                                                                            static_cast<ld>(b.lon - a.lon) *
                                                                            static_cast<ld>(b.lat - a.lat)),
                                                       line},
                               a.lon == b.lon ? b : a}) {
        if (at.lon == line && std::llabs(pole - at.lat) < std::llabs(pole - seam.lat))
          seamEdge = i, seam = at;
      }
    }
  }
  ring.push_back(seam);
  for (size_t k = 1; k <= n; ++k) {
    const size_t i = seamEdge + k;
    ring.push_back(Moved(p[i % n], i < n ? 0 : loop.winding));
  }
  ring.push_back(Moved(seam, loop.winding));
  ring.push_back({pole, seam.lon + loop.winding});
  ring.push_back({pole, seam.lon});
  ring.push_back(seam);
  tPath closed{Points(ring.begin(), ring.end() - 1), 0};
  DropSpikes(closed);
  ring = closed.points;
  ring.push_back(ring.front());
  return ring;
}

// Whether `point` lies inside the closed `ring`, or inside it moved by any
// whole number of turns (crossing number).
bool Inside(const Points& ring, ld lat, ld lon, int64_t turn) {
  const auto inside = [&ring, lat](ld x) {
    bool odd = false;
    for (size_t i = 0; i + 1 < ring.size(); ++i) {
      const ld ax = static_cast<ld>(ring[i].lon), ay = static_cast<ld>(ring[i].lat);
      const ld bx = static_cast<ld>(ring[i + 1].lon), by = static_cast<ld>(ring[i + 1].lat);
      if ((ay > lat) != (by > lat) && x < ax + (lat - ay) / (by - ay) * (bx - ax)) odd = !odd;
    }
    return odd;
  };
  if (turn == 0) return inside(lon);
  int64_t west = ring[0].lon, east = ring[0].lon;
  for (const tPoint& p : ring) west = std::min(west, p.lon), east = std::max(east, p.lon);
  for (ld x = lon + turn * std::ceil((west - lon) / turn); x <= east; x += turn) {
    if (inside(x)) return true;
  }
  return false;
}

// The ring's corners (open, no repeats) in the plane, on the grid:
// longitudes unwrapped, each edge the shorter way round, and the poles drawn
// out into latitude +-90.
template <class OnGrid>
tPath Unwrap(const Ring& corners, const OnGrid& onGrid, int64_t turn) {
  const auto onPole = [](const tPosition& p) { return std::fabs(p.Lat) >= 90; };
  const size_t n = corners.size();
  size_t start = 0;
  while (start < n && onPole(corners[start])) ++start;
  tPath path;
  if (start == n) return path;

  // From each corner off the poles to the next, by way of the pole (1
  // north, -1 south) when there is a corner on it between them, or when the
  // edge runs over it. Each longitude is the corner's own moved by whole
  // turns, exactly.
  ld lon = corners[start].Lon;
  path.points.reserve(n + 4);
  path.points.push_back(onGrid(corners[start].Lat, lon));
  ld turns = 0;
  const tPosition* last = &corners[start];
  int pole = 0;
  for (size_t k = 1; k <= n; ++k) {
    const tPosition& p = corners[(start + k) % n];
    if (k < n && onPole(p)) {
      pole = p.Lat > 0 ? 1 : -1;
      continue;
    }
    ld step = p.Lon + 360 * turns - lon;
    if (step > 180 || step < -180) {
      const ld more = std::round(step / 360);
      turns -= more;
      step -= 360 * more;
    }
    if (pole == 0 && std::fabs(std::fabs(step) - 180) < kOverPole) pole = last->Lat + p.Lat > 0 ? 1 : -1;
    if (pole != 0) {
      path.points.push_back(onGrid(90.0L * pole, lon));
      path.points.push_back(onGrid(90.0L * pole, lon + step));
    }
    lon = p.Lon + 360 * turns;
    if (k < n) path.points.push_back(onGrid(p.Lat, lon));
    last = &p;
    pole = 0;
  }
  path.winding = turn * static_cast<int64_t>(turns);
  return path;
}

// Of closed loops in the plane that do not cross (they may touch, or share
// an edge run the same way), those that lie inside no other (moved by whole
// turns when `turn` is not 0), counter-clockwise; loops of no area are left
// out. Not crossing, each loop lies wholly inside another or outside it, and
// a point halfway along an edge they do not share tells which. What a loop
// holds, the ring covers once more (the same way round) or not at all (the
// other way): either way it is left out with the loop. Only the first has
// been met; the second would be a hole.
std::vector<Points> Outermost(std::vector<Points> rings, int64_t turn) {
  std::erase_if(rings, [](const Points& ring) { return ring.size() < 4 || TwiceArea(ring) == 0; });
  std::vector<Points> kept;
  // The middle of an edge of `ring` that `other` does not share.
  const auto middle = [](const Points& ring, const Points& other) {
    size_t e = 0;
    for (size_t k = 0; k + 1 < ring.size(); ++k) {
      bool shared = false;
      for (size_t m = 0; m + 1 < other.size() && !shared; ++m) {
        shared = (ring[k] == other[m] && ring[k + 1] == other[m + 1]) ||
                 (ring[k] == other[m + 1] && ring[k + 1] == other[m]);
      }
      if (!shared) {
        e = k;
        break;
      }
    }
    return std::pair{(static_cast<ld>(ring[e].lat) + static_cast<ld>(ring[e + 1].lat)) / 2,
                     (static_cast<ld>(ring[e].lon) + static_cast<ld>(ring[e + 1].lon)) / 2};
  };
  for (size_t i = 0; i < rings.size(); ++i) {
    bool held = false;
    for (size_t j = 0; j < rings.size() && !held; ++j) {
      if (j == i) continue;
      const auto [lat, lon] = middle(rings[i], rings[j]);
      held = Inside(rings[j], lat, lon, turn);
    }
    if (held) continue;
    kept.push_back(rings[i]);
    if (TwiceArea(kept.back()) < 0) std::reverse(kept.back().begin(), kept.back().end());
  }
  return kept;
}

// Closed rings in the plane, each counter-clockwise or turned so, as the
// valid polygons that cover what they cover: untangled together, so that
// where rounding has made them cross they meet at a corner instead, and an
// edge two of them share, run in opposite directions, cancels and joins
// them into one; then the outermost.
std::vector<Points> Tidy(const std::vector<Points>& rings, int64_t turn) {
  std::vector<tPath> paths;
  for (const Points& ring : rings) {
    tPath path{Points(ring.begin(), ring.end() - 1), 0};
    if (TwiceArea(ring) < 0) std::reverse(path.points.begin(), path.points.end());
    paths.push_back(path);
  }
  std::vector<Points> loops;
  for (const tPath& loop : Untangle(paths, 0)) {
    Points closed = loop.points;
    closed.push_back(closed.front());
    loops.push_back(closed);
  }
  return Outermost(loops, turn);
}

// Whether the closed ring of corners `p` (open, each once) is simple in the
// plane as it stands: no corner repeated, no edge running back along the
// one before it, no two other edges meeting at all. What nearly every arrow
// is, checked before anything else is done.
bool Simple(const Points& p) {
  const size_t n = p.size();
  if (n < 3) return false;
  for (size_t i = 0; i < n; ++i) {
    const tPoint& a = p[i];
    const tPoint& b = p[(i + 1) % n];
    const tPoint& c = p[(i + 2) % n];
    if (a == b || (Side(a, b, c) == 0 && !Between(a, c, b))) return false;
    const int64_t west = std::min(a.lon, b.lon), east = std::max(a.lon, b.lon);
    const int64_t south = std::min(a.lat, b.lat), north = std::max(a.lat, b.lat);
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;
      const tPoint& d = p[j];
      const tPoint& e = p[(j + 1) % n];
      if (std::max(d.lon, e.lon) < west || std::min(d.lon, e.lon) > east || std::max(d.lat, e.lat) < south ||
          std::min(d.lat, e.lat) > north) {
        continue;
      }
      const int de = Side(a, b, d), ee = Side(a, b, e), da = Side(d, e, a), db = Side(d, e, b);
      if (de * ee <= 0 && da * db <= 0) return false;  // they cross or touch (or run along one line)
    }
  }
  return true;
}

}  // namespace

std::vector<Ring> LonLatPolygons(const Ring& ring, int decimals) {
  int64_t steps = 1;
  for (int d = 0; d < decimals; ++d) steps *= 10;
  const int64_t turn = 360 * steps;
  const auto onGrid = [steps](ld lat, ld lon) {
    return tPoint{std::llround(lat * steps), std::llround(lon * steps)};
  };
  const auto inDegrees = [steps](const tPoint& p) {
    return tPosition{static_cast<ld>(p.lat) / steps, static_cast<ld>(p.lon) / steps};
  };

  Ring corners;
  corners.reserve(ring.size());
  for (const tPosition& p : ring) {
    if (corners.empty() || p.Lat != corners.back().Lat || p.Lon != corners.back().Lon) corners.push_back(p);
  }
  while (corners.size() > 1 && corners.front().Lat == corners.back().Lat &&
         corners.front().Lon == corners.back().Lon) {
    corners.pop_back();
  }
  const tPath path = Unwrap(corners, onGrid, turn);
  if (path.size() < 3 && path.winding == 0) return {};
  const auto [west, east] = std::minmax_element(
      path.points.begin(), path.points.end(), [](const tPoint& a, const tPoint& b) { return a.lon < b.lon; });
  if (path.winding == 0 && west->lon >= -180 * steps && east->lon <= 180 * steps && Simple(path.points)) {
    Points closed = path.points;
    closed.push_back(closed.front());
    const ld area = TwiceArea(closed);
    if (area == 0) return {};
    if (area < 0) std::reverse(closed.begin(), closed.end());
    std::vector<Ring> polygons(1);
    polygons[0].reserve(closed.size());
    for (const tPoint& p : closed) polygons[0].push_back(inDegrees(p));
    return polygons;
  }

  std::vector<Points> rings;
  for (const tPath& loop : Untangle({path}, turn)) rings.push_back(ClosedRing(loop, steps));
  // The seam of a ring round a pole is a new corner, rounded to the grid,
  // and may run through a loop that the ring holds.
  rings = Tidy(rings, turn);
  // So are the corners of the cut at the 180th meridian.
  std::vector<Points> pieces;
  for (const Points& loop : rings) {
    Ring degrees;
    for (const tPoint& p : loop) degrees.push_back(inDegrees(p));
    for (const Ring& piece : SplitAtAntimeridian(degrees)) {
      Points points;
      for (const tPosition& p : piece) points.push_back(onGrid(p.Lat, p.Lon));
      pieces.push_back(points);
    }
  }
  std::vector<Ring> polygons;
  for (const Points& piece : Tidy(pieces, 0)) {
    Ring polygon;
    for (const tPoint& p : piece) polygon.push_back(inDegrees(p));
    polygons.push_back(polygon);
  }
  return polygons;
}

}  // namespace vanemark
