#include "field/field_area.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "common/text.h"
#include "field/field_input.h"

namespace vanemark {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180;
// WGS 84.
constexpr double kA = 6378137.0;
constexpr double kF = 1 / 298.257223563;
constexpr double kE2 = kF * (2 - kF);
// The smallest radius of curvature anywhere on it: the meridian's at the
// equator, a (1 - e^2).
constexpr double kSmallestRadius = kA * (1 - kE2);
// The fewest metres a degree of latitude spans (at the equator), rounded
// down: a point within D metres lies within D / this degrees of latitude.
constexpr double kLeastMetresPerDegree = 110000.0;

std::string NumberText(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end.ptr);
}

struct tXyz {
  double X, Y, Z;
};

tXyz Geocentric(double lat, double lon) {
  const double sinLat = std::sin(lat * kRad), cosLat = std::cos(lat * kRad);
  const double n = kA / std::sqrt(1 - kE2 * sinLat * sinLat);
  return {n * cosLat * std::cos(lon * kRad), n * cosLat * std::sin(lon * kRad), n * (1 - kE2) * sinLat};
}

double ChordSquared(const tXyz& p, const tXyz& q) {
  const double dx = q.X - p.X, dy = q.Y - p.Y, dz = q.Z - p.Z;
  return dx * dx + dy * dy + dz * dz;
}

// `lon` within -180 up to 180, not included.
double Reduced(double lon) { return lon - 360 * std::floor((lon + 180) / 360); }

}  // namespace

bool tBoundingBox::Contains(double lat, double lon) const {
  if (!(lat >= South && lat <= North) || !std::isfinite(lon)) return false;
  const double width = West <= East ? East - West : East - West + 360;
  if (width >= 360) return true;
  // How far east of the west edge the point lies, 0 up to 360.
  double east = std::fmod(lon - West, 360.0);
  if (east < 0) east += 360;
  return east <= width;
}

tBoundingBox ParseBoundingBox(const std::string& original) {
  const std::string text = Trimmed(original);
  const char* const example = "write S,W,N,E in degrees, e.g. -40,10,-30,25";
  if (text.empty()) throw EFieldInput(std::string("no box given: ") + example);
  std::vector<std::string> parts;
  for (size_t begin = 0;;) {
    const size_t comma = text.find(',', begin);
    parts.push_back(
        Trimmed(text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin)));
    if (comma == std::string::npos) break;
    begin = comma + 1;
  }
  if (parts.size() != 4) {
    throw EFieldInput(Quoted(text) + " has " + std::to_string(parts.size()) + " number" +
                      (parts.size() == 1 ? "" : "s") + ": " + example);
  }
  double v[4];
  for (int i = 0; i < 4; ++i) {
    std::string number = parts[static_cast<size_t>(i)];
    if (!number.empty() && number[0] == '+') number.erase(0, 1);
    const auto read = std::from_chars(number.data(), number.data() + number.size(), v[i]);
    if (number.empty() || read.ec != std::errc() || read.ptr != number.data() + number.size() ||
        !std::isfinite(v[i])) {
      throw EFieldInput(Quoted(parts[static_cast<size_t>(i)]) + " is not a number of degrees");
    }
  }
  const tBoundingBox box{v[0], v[1], v[2], v[3]};
  for (double lat : {box.South, box.North}) {
    if (lat < -90 || lat > 90) {
      throw EFieldInput(Quoted(text) + ": latitude " + NumberText(lat) + " is not within -90..90");
    }
  }
  for (double lon : {box.West, box.East}) {
    if (lon < -180 || lon > 180) {
      throw EFieldInput(Quoted(text) + ": longitude " + NumberText(lon) + " is not within -180..180");
    }
  }
  if (box.South > box.North) {
    throw EFieldInput(Quoted(text) + ": the south edge " + NumberText(box.South) +
                      " lies north of the north edge " + NumberText(box.North));
  }
  return box;
}

double ShortDistance(double lat1, double lon1, double lat2, double lon2) {
  const tXyz p = Geocentric(lat1, lon1), q = Geocentric(lat2, lon2);
  const double chord = std::sqrt(ChordSquared(p, q));
  if (chord == 0) return 0;
  // The chord's direction at its middle: its east and north parts there.
  const double latM = (lat1 + lat2) / 2 * kRad;
  const double lonM = (lon1 + std::remainder(lon2 - lon1, 360.0) / 2) * kRad;
  const double dx = q.X - p.X, dy = q.Y - p.Y, dz = q.Z - p.Z;
  const double east = -std::sin(lonM) * dx + std::cos(lonM) * dy;
  const double north =
      -std::sin(latM) * std::cos(lonM) * dx - std::sin(latM) * std::sin(lonM) * dy + std::cos(latM) * dz;
  const double horizontal = east * east + north * north;
  const double cos2 = horizontal > 0 ? north * north / horizontal : 1;
  // Euler: the normal section's curvature in that direction, from the
  // meridian's (1/M) and the prime vertical's (1/N).
  const double sinLat = std::sin(latM);
  const double w2 = 1 - kE2 * sinLat * sinLat;
  const double n = kA / std::sqrt(w2);
  const double m = n * (1 - kE2) / w2;
  const double k = cos2 / m + (1 - cos2) / n;
  const double half = chord * k / 2;
  return half >= 1 ? chord * kPi / 2 / half : 2 * std::asin(half) / k;
}

double GridStep(const std::vector<double>& lat, const std::vector<double>& lon, std::size_t ni) {
  const size_t n = std::min(lat.size(), lon.size());
  if (n < 2) return 0;
  const size_t samples = std::min<size_t>(n, 4096);
  std::vector<double> steps;
  steps.reserve(samples);
  for (size_t k = 0; k < samples; ++k) {
    const size_t i = k * n / samples;
    double step = std::nan("");
    const auto consider = [&](size_t j) {
      const double d = ShortDistance(lat[i], lon[i], lat[j], lon[j]);
      if (std::isfinite(d) && !(d <= step)) step = d;
    };
    if (ni == 0) {
      if (i + 1 < n) consider(i + 1);
    } else {
      if (i % ni + 1 < ni && i + 1 < n) consider(i + 1);
      if (i + ni < n) consider(i + ni);
    }
    if (std::isfinite(step)) steps.push_back(step);
  }
  if (steps.empty()) return 0;
  std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2), steps.end());
  return steps[steps.size() / 2];
}

// The greedy pass looks for kept points near each candidate in cells of
// latitude bands, each band cut into cells about as wide on the ground as
// it is high: a point within the spacing lies in the band above, its own
// or the one below, and within a span of longitude that widens towards the
// poles. Cells are never smaller than needed to keep their number about
// twice the points', so a small spacing costs no more than a large one.
std::vector<std::size_t> KeptPoints(const std::vector<double>& lat, const std::vector<double>& lon,
                                    const tBoundingBox& box, double spacing) {
  const size_t n = std::min(lat.size(), lon.size());
  std::vector<std::size_t> kept;
  if (!(spacing > 0)) {
    for (size_t i = 0; i < n; ++i) {
      if (box.Contains(lat[i], lon[i])) kept.push_back(i);
    }
    return kept;
  }

  const double reach = spacing / kLeastMetresPerDegree;  // degrees of latitude
  const double smallest = std::sqrt(41253.0 / (2.0 * static_cast<double>(n) + 1024));
  const int bands = std::max(1, static_cast<int>(std::floor(180 / std::max(reach, smallest))));
  const double bandHeight = 180.0 / bands;
  std::vector<int> cellsIn(static_cast<size_t>(bands)), firstCell(static_cast<size_t>(bands) + 1);
  for (int b = 0; b < bands; ++b) {
    const double poleward = std::max(std::fabs(-90 + b * bandHeight), std::fabs(-90 + (b + 1) * bandHeight));
    const double cosine = std::cos(poleward * kRad);
    const double cells = cosine <= 1e-9 ? 1 : std::floor(360 * cosine / bandHeight);
    cellsIn[static_cast<size_t>(b)] = static_cast<int>(std::clamp(cells, 1.0, 1e7));
    firstCell[static_cast<size_t>(b) + 1] =
        firstCell[static_cast<size_t>(b)] + cellsIn[static_cast<size_t>(b)];
  }
  const auto bandOf = [&](double latitude) {
    return std::clamp(static_cast<int>(std::floor((latitude + 90) / bandHeight)), 0, bands - 1);
  };

  std::vector<std::int32_t> head(static_cast<size_t>(firstCell.back()), -1);
  std::vector<std::int32_t> next;
  std::vector<tXyz> where;
  // As many as may be kept: growing them costs more than the whole search.
  kept.reserve(n);
  next.reserve(n);
  where.reserve(n);
  const double spacing2 = spacing * spacing;
  // Chords below this are surely closer than the spacing, whatever the
  // curvature: the arc over a chord c is at most c (1 + c^2 / (6 R^2)).
  const double surelyCloser = spacing / (1 + spacing2 / (6 * kSmallestRadius * kSmallestRadius));
  const double surelyCloser2 = surelyCloser * surelyCloser;

  for (size_t i = 0; i < n; ++i) {
    const double phi = lat[i];
    if (!box.Contains(phi, lon[i])) continue;
    const double lambda = Reduced(lon[i]);
    const tXyz p = Geocentric(phi, lambda);
    const double far = std::min(90.0, std::fabs(phi) + 1.5 * reach);
    const double cosFar = std::cos(far * kRad);
    const double sinFar = std::sin(far * kRad);
    const double metresPerDegree = kRad * kA / std::sqrt(1 - kE2 * sinFar * sinFar) * cosFar;
    const double span = metresPerDegree > 0 ? spacing / metresPerDegree * 1.001 : 360;

    bool closer = false;
    for (int b = bandOf(phi - reach); b <= bandOf(phi + reach) && !closer; ++b) {
      const int cells = cellsIn[static_cast<size_t>(b)];
      const double width = 360.0 / cells;
      long long lo = 0, hi = cells - 1;
      if (span < 180) {
        lo = static_cast<long long>(std::floor((lambda - span + 180) / width));
        hi = static_cast<long long>(std::floor((lambda + span + 180) / width));
        if (hi - lo + 1 >= cells) {
          lo = 0;
          hi = cells - 1;
        }
      }
      for (long long c = lo; c <= hi && !closer; ++c) {
        const long long cell = ((c % cells) + cells) % cells;
        for (std::int32_t k = head[static_cast<size_t>(firstCell[static_cast<size_t>(b)] + cell)]; k >= 0;
             k = next[static_cast<size_t>(k)]) {
          const double chord2 = ChordSquared(p, where[static_cast<size_t>(k)]);
          if (chord2 >= spacing2) continue;
          const size_t j = kept[static_cast<size_t>(k)];
          if (chord2 < surelyCloser2 || ShortDistance(phi, lambda, lat[j], lon[j]) < spacing) {
            closer = true;
            break;
          }
        }
      }
    }
    if (closer) continue;
    const int b = bandOf(phi);
    const int cells = cellsIn[static_cast<size_t>(b)];
    const long long c =
        std::min<long long>(cells - 1, static_cast<long long>((lambda + 180) / (360.0 / cells)));
    std::int32_t& first = head[static_cast<size_t>(firstCell[static_cast<size_t>(b)] + c)];
    next.push_back(first);
    first = static_cast<std::int32_t>(kept.size());
    kept.push_back(i);
    where.push_back(p);
  }
  return kept;
}

}  // namespace vanemark
