#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geo/ellipsoids.h"

namespace vanemark {
namespace {

TEST(GetGeoid, UnknownNumbersGiveWgs84) {
  for (int32_t number : {0, 20, -1, 27, 26, std::numeric_limits<int32_t>::min()}) {
    SCOPED_TRACE(number);
    tGeoid g;
    GetGeoid(number, g);
    EXPECT_EQ(g.Name, "WGS_84");
    EXPECT_EQ(g.SemiMajor, 6378137.0L);
    EXPECT_EQ(g.SemiMinor, 6356752.3142451793L);
    EXPECT_NEAR(static_cast<double>(g.Flattening), 0.00335281066474751, 5e-18);
    EXPECT_NEAR(static_cast<double>(1 / g.Flattening), 298.257223562997, 5e-12);
    EXPECT_NEAR(static_cast<double>(g.EccSquared), 0.00669437999014138, 5e-18);
  }
}

// Every row against the ellipsoid's published defining constants: its
// semi-major axis and inverse flattening 1/f (the numbers without a row
// select WGS 84). The table holds b to six decimals, rounded from
// a (1 - f), so b may miss a (1 - f) by half a micrometre, which moves
// 1/f by (1/f)^2 * 0.5e-6 m / a, about 7e-9, and e^2 by 2 * 0.5e-6 m / a.
TEST(GetGeoid, EveryRowMatchesItsPublishedConstants) {
  struct Case {
    int32_t number;
    const char* name;
    long double a;
    long double inverseFlattening;  // 0: a sphere
  } cases[] = {
      {1, "Perfect Sphere", 6378137.0L, 0},
      {2, "Airy", 6377563.396L, 299.3249646L},
      {3, "Australian_National", 6378160.0L, 298.25L},
      {4, "Bessel_1841", 6377397.155L, 299.1528128L},
      {5, "Bessel_1841_Namibia", 6377483.865L, 299.1528128L},
      {6, "Clarke_1866", 6378206.4L, 294.9786982L},
      {7, "Clarke_1880", 6378249.145L, 293.465L},
      {8, "Everest", 6377276.345L, 300.8017L},
      {9, "Fischer_1960_Mercury", 6378166.0L, 298.3L},
      {10, "Fischer_1968", 6378150.0L, 298.3L},
      {11, "GRS_1967", 6378160.0L, 298.247167427L},
      {12, "GRS_1980", 6378137.0L, 298.257222101L},
      {13, "Helmert_1906", 6378200.0L, 298.3L},
      {14, "Hough", 6378270.0L, 297.0L},
      {15, "International", 6378388.0L, 297.0L},
      {16, "Krassovsky", 6378245.0L, 298.3L},
      {17, "Modified_Airy", 6377340.189L, 299.3249646L},
      {18, "Modified_Everest", 6377304.063L, 300.8017L},
      {19, "Modified_Fischer_1960", 6378155.0L, 298.3L},
      {21, "South_American_1969", 6378160.0L, 298.25L},
      {22, "Topex_Poseidon_Pathfinder_ITRF", 6378136.3L, 298.257L},
      {23, "WGS_60", 6378165.0L, 298.3L},
      {24, "WGS_66", 6378145.0L, 298.25L},
      {25, "WGS_72", 6378135.0L, 298.26L},
      {26, "WGS_84", 6378137.0L, 298.257223563L},
      {0, "WGS_84", 6378137.0L, 298.257223563L},
      {20, "WGS_84", 6378137.0L, 298.257223563L},
      {-1, "WGS_84", 6378137.0L, 298.257223563L},
      {27, "WGS_84", 6378137.0L, 298.257223563L},
  };
  const long double bRounding = 0.5e-6L;  // metres: half a unit in b's sixth decimal
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + " " + c.name);
    tGeoid g;
    GetGeoid(c.number, g);
    EXPECT_EQ(g.Name, c.name);
    EXPECT_EQ(g.SemiMajor, c.a);
    if (c.inverseFlattening == 0) {
      EXPECT_EQ(g.SemiMinor, c.a);
      EXPECT_EQ(g.Flattening, 0.0L);
      EXPECT_EQ(g.EccSquared, 0.0L);
      continue;
    }
    const long double f = 1 / c.inverseFlattening;
    EXPECT_NEAR(static_cast<double>(g.SemiMinor), static_cast<double>(c.a * (1 - f)),
                static_cast<double>(bRounding));
    EXPECT_NEAR(static_cast<double>(1 / g.Flattening), static_cast<double>(c.inverseFlattening),
                static_cast<double>(c.inverseFlattening * c.inverseFlattening * bRounding / c.a));
    EXPECT_NEAR(static_cast<double>(g.EccSquared), static_cast<double>(f * (2 - f)),
                static_cast<double>(2 * bRounding / c.a));
  }
}

}  // namespace
}  // namespace vanemark
