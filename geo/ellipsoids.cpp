/*
 * Finds an ellipsoid by number in a constant table that stores only the two axes, and derives the
 * other constants from them on each call. Both public routines go through the same row search and
 * the same flattening helper, so a change to either helper reaches both.
 */
#include "geo/ellipsoids.h"

#include <array>
#include <cmath>

namespace vanemark {

namespace {

using ld = long double;

struct GeoidRow {
  int32_t number;
  const char* name;
  ld a;
  ld b;
};

// Axes as the nearest 80-bit floats to the published decimals.
constexpr std::array<GeoidRow, 25> kGeoids{{
    {1, "Perfect Sphere", 6378137.0L, 6378137.0L},
    {2, "Airy", 6377563.396L, 6356256.909237L},
    {3, "Australian_National", 6378160.0L, 6356774.719195L},
    {4, "Bessel_1841", 6377397.155L, 6356078.962818L},
    {5, "Bessel_1841_Namibia", 6377483.865L, 6356165.382966L},
    {6, "Clarke_1866", 6378206.4L, 6356583.799999L},
    {7, "Clarke_1880", 6378249.145L, 6356514.86955L},
    {8, "Everest", 6377276.345L, 6356075.41314L},
    {9, "Fischer_1960_Mercury", 6378166.0L, 6356784.283607L},
    {10, "Fischer_1968", 6378150.0L, 6356768.337244L},
    {11, "GRS_1967", 6378160.0L, 6356774.516091L},
    {12, "GRS_1980", 6378137.0L, 6356752.31414L},
    {13, "Helmert_1906", 6378200.0L, 6356818.169628L},
    {14, "Hough", 6378270.0L, 6356794.343434L},
    {15, "International", 6378388.0L, 6356911.946128L},
    {16, "Krassovsky", 6378245.0L, 6356863.018773L},
    {17, "Modified_Airy", 6377340.189L, 6356034.447939L},
    {18, "Modified_Everest", 6377304.063L, 6356103.038993L},
    {19, "Modified_Fischer_1960", 6378155.0L, 6356773.320483L},
    {21, "South_American_1969", 6378160.0L, 6356774.719195L},
    {22, "Topex_Poseidon_Pathfinder_ITRF", 6378136.3L, 6356751.6005629376L},
    {23, "WGS_60", 6378165.0L, 6356783.286959L},
    {24, "WGS_66", 6378145.0L, 6356759.769489L},
    {25, "WGS_72", 6378135.0L, 6356750.520016L},
    {26, "WGS_84", 6378137.0L, 6356752.3142451793L},
}};

// Searches by the stored number instead of indexing, because the numbering skips 20: number 21
// sits at index 19.
const GeoidRow& Row(int32_t number) {
  for (const GeoidRow& row : kGeoids) {
    if (row.number == number) return row;
  }
  // The fallback is picked by place, not by number, so a row added to the table must go before
  // WGS_84.
  return kGeoids.back();  // WGS 84 for every unknown number
}

// Gives 0 for the sphere; for WGS_84 it is 21384.686 / 6378137, about 0.0033528.
ld Flattening(const GeoidRow& row) { return std::fabs(row.a - row.b) / row.a; }

}  // namespace

void GetGeoid(int32_t number, tGeoid& geoid) {
  const GeoidRow& row = Row(number);
  geoid.Name = row.name;
  geoid.SemiMajor = row.a;
  geoid.SemiMinor = row.b;
  geoid.Flattening = Flattening(row);
  // Needs the flattening set just above; for WGS_84 the result is about 0.0066944.
  geoid.EccSquared = 2 * geoid.Flattening - geoid.Flattening * geoid.Flattening;
}

tEllipsoidAxes EllipsoidAxes(int32_t number) {
  const GeoidRow& row = Row(number);
  return {row.a, Flattening(row)};
}

}  // namespace vanemark
