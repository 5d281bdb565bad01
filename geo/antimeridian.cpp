#include "geo/antimeridian.h"

#include <algorithm>
#include <cstddef>

namespace vanemark {

namespace {

using ld = long double;

struct Crossing {
  ld lat;
  bool eastwards;  // the ring crosses from the west side to the east side
};

void CloseRing(std::vector<tPosition>& ring) {
  std::vector<tPosition> kept;
  for (const tPosition& p : ring) {
    if (kept.empty() || p.Lat != kept.back().Lat || p.Lon != kept.back().Lon) kept.push_back(p);
  }
  while (kept.size() > 1 && kept.front().Lat == kept.back().Lat && kept.front().Lon == kept.back().Lon) {
    kept.pop_back();
  }
  ring = kept;
  if (!ring.empty()) ring.push_back(ring.front());
}

}  // namespace

std::vector<std::vector<tPosition>> SplitAtAntimeridian(const std::vector<tPosition>& ring) {
  std::vector<tPosition> points = ring;
  CloseRing(points);
  if (points.size() < 4) return {points};
  points.pop_back();  // open: each point once
  for (size_t i = 1; i < points.size(); ++i) {
    while (points[i].Lon - points[i - 1].Lon > 180) points[i].Lon -= 360;
    while (points[i].Lon - points[i - 1].Lon < -180) points[i].Lon += 360;
  }
  const auto [low, high] = std::minmax_element(
      points.begin(), points.end(), [](const tPosition& a, const tPosition& b) { return a.Lon < b.Lon; });
  if (low->Lon >= -180 && high->Lon <= 180) {
    points.push_back(points.front());
    return {points};
  }
  // Cut at +180 only: a ring that reaches below -180 is moved east by a turn.
  if (low->Lon < -180) {
    for (tPosition& p : points) p.Lon += 360;
  }
  const auto east = [](const tPosition& p) { return p.Lon > 180; };  // on the line counts as west
  const size_t n = points.size();

  // Walk the ring from its first crossing, splitting it into chains that
  // each run on one side from one crossing to the next.
  size_t start = n;
  for (size_t i = 0; i < n && start == n; ++i) {
    if (east(points[i]) != east(points[(i + 1) % n])) start = i;
  }
  if (start == n) {  // wholly on one side of the line
    if (east(points[0])) {
      for (tPosition& p : points) p.Lon -= 360;
    }
    points.push_back(points.front());
    return {points};
  }
  std::vector<Crossing> crossings;
  std::vector<std::vector<tPosition>> chains;
  auto cross = [&](size_t i) {
    const tPosition& a = points[i % n];
    const tPosition& b = points[(i + 1) % n];
    const ld t = (180 - a.Lon) / (b.Lon - a.Lon);
    const tPosition at{a.Lat + t * (b.Lat - a.Lat), 180};
    crossings.push_back({at.Lat, !east(a)});
    if (!chains.empty()) chains.back().push_back(at);
    chains.push_back({at});
  };
  cross(start);
  for (size_t k = 1; k <= n; ++k) {
    const size_t i = start + k;
    chains.back().push_back(points[i % n]);
    if (east(points[i % n]) != east(points[(i + 1) % n])) {
      if (k == n) {
        chains.back().push_back({crossings.front().lat, 180});  // back at the first crossing
      } else {
        cross(i);
      }
    }
  }
  const size_t m = crossings.size();  // chain j runs from crossing j to crossing j + 1
  if (m % 2 != 0) {                   // not a simple ring: leave it whole
    points.push_back(points.front());
    return {points};
  }

  // Along the line, the crossings pair up into the stretches that lie
  // inside the ring; each piece goes on along its stretch to the chain that
  // starts at the stretch's other end.
  std::vector<size_t> order(m);
  for (size_t j = 0; j < m; ++j) order[j] = j;
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return crossings[a].lat < crossings[b].lat; });
  std::vector<size_t> partner(m);
  for (size_t j = 0; j < m; j += 2) {
    partner[order[j]] = order[j + 1];
    partner[order[j + 1]] = order[j];
  }
  std::vector<std::vector<tPosition>> pieces;
  std::vector<bool> used(m, false);
  for (const bool eastSide : {false, true}) {
    for (size_t first = 0; first < m; ++first) {
      if (used[first] || crossings[first].eastwards != eastSide) continue;
      std::vector<tPosition> piece;
      for (size_t j = first; !used[j] && crossings[j].eastwards == eastSide;) {
        used[j] = true;
        piece.insert(piece.end(), chains[j].begin(), chains[j].end());
        j = partner[(j + 1) % m];
      }
      CloseRing(piece);
      if (piece.size() < 4) continue;  // a touch of the line, no area
      if (eastSide) {
        for (tPosition& p : piece) p.Lon -= 360;
      }
      pieces.push_back(piece);
    }
  }
  return pieces;
}

}  // namespace vanemark
