#include "geo/antimeridian.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace vanemark {

namespace {

using ld = long double;
using Ring = std::vector<tPosition>;

struct Crossing {
  ld lat;
  bool eastwards;  // the ring crosses from the west side to the east side
};

void CloseRing(Ring& ring) {
  Ring kept;
  for (const tPosition& p : ring) {
    if (kept.empty() || p.Lat != kept.back().Lat || p.Lon != kept.back().Lon) kept.push_back(p);
  }
  while (kept.size() > 1 && kept.front().Lat == kept.back().Lat && kept.front().Lon == kept.back().Lon) {
    kept.pop_back();
  }
  ring = kept;
  if (!ring.empty()) ring.push_back(ring.front());
}

// The number of the strip of longitudes, each a turn wide and bounded by the
// meridians 180 + 360 k, that `lon` lies in: 0 for -180 (excluded) up to 180
// (included), 1 above that up to 540, -1 below. A point on a bounding meridian
// belongs to the strip west of it.
ld Strip(ld lon) { return std::ceil((lon - 180) / 360); }

// The pieces of a closed counter-clockwise ring that does not cross itself
// either side of the meridian `line`, which it crosses: added to `west` (a
// point on the line counts as west) and `east`. False, with nothing added,
// when the ring crosses the line an odd number of times, which a ring that
// does not cross itself cannot do.
bool CutAt(const Ring& ring, ld line, std::vector<Ring>& west, std::vector<Ring>& east) {
  const Ring points(ring.begin(), ring.end() - 1);  // open: each point once
  const size_t n = points.size();
  const auto isEast = [line](const tPosition& p) { return p.Lon > line; };

  // Walk the ring from its first crossing, splitting it into chains that
  // each run on one side from one crossing to the next.
  size_t start = n;
  for (size_t i = 0; i < n && start == n; ++i) {
    if (isEast(points[i]) != isEast(points[(i + 1) % n])) start = i;
  }
  std::vector<Crossing> crossings;
  std::vector<Ring> chains;
  auto cross = [&](size_t i) {
    const tPosition& a = points[i % n];
    const tPosition& b = points[(i + 1) % n];
    const ld t = (line - a.Lon) / (b.Lon - a.Lon);
    const tPosition at{a.Lat + t * (b.Lat - a.Lat), line};
    crossings.push_back({at.Lat, !isEast(a)});
    if (!chains.empty()) chains.back().push_back(at);
    chains.push_back({at});
  };
  cross(start);
  for (size_t k = 1; k <= n; ++k) {
    const size_t i = start + k;
    chains.back().push_back(points[i % n]);
    if (isEast(points[i % n]) != isEast(points[(i + 1) % n])) {
      if (k == n) {
        chains.back().push_back({crossings.front().lat, line});  // back at the first crossing
      } else {
        cross(i);
      }
    }
  }
  const size_t m = crossings.size();  // chain j runs from crossing j to crossing j + 1
  if (m % 2 != 0) return false;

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
  std::vector<bool> used(m, false);
  for (const bool eastSide : {false, true}) {
    for (size_t first = 0; first < m; ++first) {
      if (used[first] || crossings[first].eastwards != eastSide) continue;
      Ring piece;
      for (size_t j = first; !used[j] && crossings[j].eastwards == eastSide;) {
        used[j] = true;
        piece.insert(piece.end(), chains[j].begin(), chains[j].end());
        j = partner[(j + 1) % m];
      }
      CloseRing(piece);
      if (piece.size() < 4) continue;  // a touch of the line, no area
      (eastSide ? east : west).push_back(piece);
    }
  }
  return true;
}

}  // namespace

std::vector<Ring> SplitAtAntimeridian(const Ring& ring) {
  Ring points = ring;
  CloseRing(points);
  if (points.size() < 4) return {points};
  const auto lonLess = [](const tPosition& a, const tPosition& b) { return a.Lon < b.Lon; };
  const auto [low, high] = std::minmax_element(points.begin(), points.end(), lonLess);
  const ld west = low->Lon, east = high->Lon;

  // Cut at each meridian strictly between the westmost and the eastmost
  // point, from the west: what lies west of one is done, the rest goes on.
  std::vector<Ring> done, pending{points};
  for (ld line = 180 + 360 * Strip(west); line < east; line += 360) {
    std::vector<Ring> next;
    for (const Ring& piece : pending) {
      const auto [pieceLow, pieceHigh] = std::minmax_element(piece.begin(), piece.end(), lonLess);
      if (pieceHigh->Lon <= line) {
        done.push_back(piece);
      } else if (pieceLow->Lon >= line) {
        next.push_back(piece);
      } else if (!CutAt(piece, line, done, next)) {
        return {points};  // not a simple ring: leave it whole
      }
    }
    pending = next;
  }
  done.insert(done.end(), pending.begin(), pending.end());
  for (Ring& piece : done) {
    const ld turns = Strip(std::max_element(piece.begin(), piece.end(), lonLess)->Lon);
    for (tPosition& p : piece) p.Lon -= 360 * turns;
  }
  return done;
}

std::vector<Ring> SplitLineAtAntimeridian(const Ring& ring) {
  if (ring.empty()) return {};
  std::vector<Ring> runs;
  tPosition a = ring[0];
  ld strip = Strip(a.Lon);
  Ring run{{a.Lat, a.Lon - 360 * strip}};
  const auto append = [&run](const tPosition& p) {
    if (p.Lat != run.back().Lat || p.Lon != run.back().Lon) run.push_back(p);
  };
  for (size_t i = 1; i < ring.size(); ++i) {
    // The point's own longitude, moved by whole turns (exactly) to within
    // half a turn of the one before.
    const tPosition b{ring[i].Lat, ring[i].Lon + 360 * std::round((a.Lon - ring[i].Lon) / 360)};
    const ld bStrip = Strip(b.Lon);
    while (strip != bStrip) {
      const ld step = bStrip > strip ? 1 : -1;
      const ld line = 180 + 360 * (step > 0 ? strip : strip - 1);
      const ld lat = a.Lat + (line - a.Lon) / (b.Lon - a.Lon) * (b.Lat - a.Lat);
      append({lat, line - 360 * strip});
      runs.push_back(run);
      strip += step;
      run = {{lat, line - 360 * strip}};
    }
    append({b.Lat, b.Lon - 360 * strip});
    a = b;
  }
  if (runs.empty()) return {run};
  // The ring closes where it started: its last run goes on into its first.
  run.insert(run.end(), runs.front().begin() + 1, runs.front().end());
  runs.front() = run;
  // A ring that starts on the meridian leaves it at once: a run of that one
  // point.
  std::erase_if(runs, [](const Ring& r) { return r.size() < 2; });
  return runs;
}

}  // namespace vanemark
