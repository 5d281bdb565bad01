// From a field to arrows: speeds as typed and their bands, and the box and
// the spacing of the points kept, checked against GeographicLib's exact
// geodesics.
#include <gtest/gtest.h>

#include <GeographicLib/Geodesic.hpp>
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "field/field_area.h"
#include "field/forecast.h"
#include "field/field_input.h"
#include "field/speed.h"

namespace vanemark {
namespace {

const GeographicLib::Geodesic& Wgs84() { return GeographicLib::Geodesic::WGS84(); }

double Geodesic(double lat1, double lon1, double lat2, double lon2) {
  double s = 0;
  Wgs84().Inverse(lat1, lon1, lat2, lon2, s);
  return s;
}

template <typename F>
std::string MessageOf(F&& f) {
  try {
    f();
  } catch (const EFieldInput& e) {
    return std::string("EFieldInput: ") + e.what();
  } catch (const EForecastError& e) {
    return std::string("EForecastError: ") + e.what();
  }
  return "no error";
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kKnot = 1852.0 / 3600.0;

TEST(Speed, TextsAsTheHeaderGivesThem) {
  struct Case {
    const char* text;
    double speed;
  } cases[] = {{"10kn", 10 * kKnot}, {"10 KT", 10 * kKnot}, {"36 km/h", 10}, {"0.1", 0.1},
               {"5 m/s", 5},         {"5mps", 5},           {"0", 0},        {"+2.5kph", 2.5 / 3.6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_NEAR(ParseSpeed(c.text), c.speed, 1e-12);
  }
  struct Bad {
    const char* text;
    const char* message;
  } bad[] = {
      {"", "no speed given"},
      {"kn", "\"kn\" is not a speed: it has no number"},
      {"10 mph", "unit \"mph\" is not one of m/s, kn, km/h"},
      {"-3kn", "\"-3kn\" is below 0: a speed is at least 0"},
      {"1,5kn", "\"1,5kn\": write decimals with a full stop, 1.5kn"},
      {"2000", "\"2000\" is too fast: at most 1000 m/s"},
  };
  for (const Bad& c : bad) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MessageOf([&] { ParseSpeed(c.text); }), std::string("EFieldInput: ") + c.message);
  }
}

TEST(Speed, BeaufortBandsMeetHalfwayBetweenTheTablesTenths) {
  const double lowest[13] = {0, 0.3, 1.6, 3.4, 5.5, 8.0, 10.8, 13.9, 17.2, 20.8, 24.5, 28.5, 32.7};
  for (int force = 1; force <= 12; ++force) {
    SCOPED_TRACE(force);
    EXPECT_EQ(BeaufortLowest(force), lowest[force]);
    EXPECT_EQ(BeaufortForce(lowest[force]), force);
    EXPECT_EQ(BeaufortForce(lowest[force] - 0.1), force - 1);  // the band's top tenth
    EXPECT_EQ(BeaufortForce(lowest[force] - 0.0499), force);
    EXPECT_EQ(BeaufortForce(lowest[force] - 0.0501), force - 1);
  }
  EXPECT_EQ(BeaufortForce(0), 0);
  EXPECT_EQ(BeaufortForce(kNaN), 0);
  EXPECT_EQ(BeaufortForce(80), 12);
  EXPECT_EQ(BeaufortForce(10 * kKnot), 3);  // 10 kn, a gentle breeze
  EXPECT_EQ(BeaufortForce(34 * kKnot), 8);  // 34 kn, a gale
  // Windows RGB: red in the low byte.
  EXPECT_EQ(BeaufortColour(0), 0xA0A0A0);
  EXPECT_EQ(BeaufortColour(10), 0x0000E6);
  EXPECT_EQ(BeaufortColour(3), 0xF0641E);
  EXPECT_EQ(BeaufortColour(99), BeaufortColour(12));
  EXPECT_STREQ(BeaufortName(8), "Gale");
}

TEST(BoundingBox, TextsAsTheHeaderGivesThem) {
  struct Case {
    const char* text;
    double s, w, n, e;
  } cases[] = {
      {"-40,10,-30,25", -40, 10, -30, 25},
      {"-40, 10, -30, 25.5", -40, 10, -30, 25.5},
      {"-50,170,-30,-170", -50, 170, -30, -170},
      {"-90,-180,90,180", -90, -180, 90, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const tBoundingBox box = ParseBoundingBox(c.text);
    EXPECT_EQ(box.South, c.s);
    EXPECT_EQ(box.West, c.w);
    EXPECT_EQ(box.North, c.n);
    EXPECT_EQ(box.East, c.e);
  }
  struct Bad {
    const char* text;
    const char* message;
  } bad[] = {
      {"", "no box given: write S,W,N,E in degrees, e.g. -40,10,-30,25"},
      {"-40,10,-30", "\"-40,10,-30\" has 3 numbers: write S,W,N,E in degrees, e.g. -40,10,-30,25"},
      {"-40,10,-30,2x", "\"2x\" is not a number of degrees"},
      {"-40,10,,25", "\"\" is not a number of degrees"},
      {"-30,10,-40,25", "\"-30,10,-40,25\": the south edge -30 lies north of the north edge -40"},
      {"-95,10,-30,25", "\"-95,10,-30,25\": latitude -95 is not within -90..90"},
      {"-40,10,-30,190", "\"-40,10,-30,190\": longitude 190 is not within -180..180"},
  };
  for (const Bad& c : bad) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MessageOf([&] { ParseBoundingBox(c.text); }), std::string("EFieldInput: ") + c.message);
  }
}

TEST(BoundingBox, ContainsAcrossTheAntimeridian) {
  const tBoundingBox across{-50, 170, -30, -170};
  const tBoundingBox plain{-40, 10, -30, 25};
  const tBoundingBox globe;
  struct Case {
    const char* name;
    const tBoundingBox* box;
    double lat, lon;
    bool inside;
  } cases[] = {
      {"east of 180", &across, -40, 175, true},
      {"west of 180", &across, -40, -175, true},
      {"on 180", &across, -40, 180, true},
      {"on -180", &across, -40, -180, true},
      {"on the west edge", &across, -40, 170, true},
      {"on the east edge", &across, -40, -170, true},
      {"just west of the box", &across, -40, 169.99, false},
      {"just east of the box", &across, -40, -169.99, false},
      {"the box's far side of the globe", &across, -40, 0, false},
      {"longitude a turn away", &across, -40, 535, true},
      {"north of the box", &across, -29.99, 175, false},
      {"on the south edge", &across, -50, 175, true},
      {"inside a plain box", &plain, -35, 20, true},
      {"a plain box does not wrap", &plain, -35, -170, false},
      {"a turn away from a plain box", &plain, -35, 380, true},
      {"the globe holds the pole", &globe, 90, 0, true},
      {"NaN is nowhere", &globe, kNaN, 0, false},
      {"NaN longitude is nowhere", &globe, 0, kNaN, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.box->Contains(c.lat, c.lon), c.inside);
  }
}

// 1 m to 1000 km anywhere: within 1 mm of the geodesic to 100 km and 0.5 m
// beyond, as the header says.
TEST(ShortDistance, AgreesWithGeographicLib) {
  std::mt19937_64 rng(20261216);
  std::uniform_real_distribution<double> lat(-89.9, 89.9), lon(-180, 180), azimuth(0, 360), exponent(0, 6);
  for (int i = 0; i < 20000; ++i) {
    const double lat1 = lat(rng), lon1 = lon(rng), s = std::pow(10.0, exponent(rng));
    double lat2 = 0, lon2 = 0;
    Wgs84().Direct(lat1, lon1, azimuth(rng), s, lat2, lon2);
    const double ours = ShortDistance(lat1, lon1, lat2, lon2);
    ASSERT_NEAR(ours, s, s <= 100000 ? 1e-3 : 0.5)
        << "(" << lat1 << ", " << lon1 << ") to (" << lat2 << ", " << lon2 << ")";
  }
}

// A regular grid, rows from north to south as forecasts have them.
struct tGrid {
  std::vector<double> Lat, Lon;
  std::size_t Ni = 0;
};
tGrid RegularGrid(double north, double south, double west, double east, double step) {
  tGrid g;
  const int rows = static_cast<int>(std::lround((north - south) / step)) + 1;
  const int columns = static_cast<int>(std::lround((east - west) / step)) + 1;
  g.Ni = static_cast<std::size_t>(columns);
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      g.Lat.push_back(north - j * step);
      double lon = west + i * step;
      if (lon > 180) lon -= 360;
      g.Lon.push_back(lon);
    }
  }
  return g;
}

// The greedy pass done the slow way with GeographicLib's distance: every
// point in order, kept unless a kept point lies closer than `spacing`.
std::vector<std::size_t> SlowKeptPoints(const tGrid& g, const tBoundingBox& box, double spacing) {
  std::vector<std::size_t> kept;
  for (std::size_t i = 0; i < g.Lat.size(); ++i) {
    if (!box.Contains(g.Lat[i], g.Lon[i])) continue;
    bool closer = false;
    for (std::size_t k : kept) {
      // Far apart in latitude is far apart: a degree of latitude is more
      // than 110 km everywhere.
      if (std::fabs(g.Lat[k] - g.Lat[i]) * 110000 > spacing) continue;
      if (Geodesic(g.Lat[i], g.Lon[i], g.Lat[k], g.Lon[k]) < spacing) {
        closer = true;
        break;
      }
    }
    if (!closer) kept.push_back(i);
  }
  return kept;
}

TEST(KeptPoints, SpacedOnTheEllipsoidNearThePoleAndTheEquator) {
  struct Case {
    const char* name;
    tGrid grid;
    tBoundingBox box;
    double spacing;
  } cases[] = {
      {"near the pole, rows crowd", RegularGrid(89.5, 80, -180, 179.5, 0.5), {}, 61300},
      {"over the pole", RegularGrid(90, 87, -180, 179, 1), {}, 123400},
      {"at the equator", RegularGrid(5, -5, 0, 30, 0.25), {}, 61300},
      {"less than the grid's step keeps all", RegularGrid(5, -5, 0, 10, 0.5), {}, 50000},
      {"across 180 in a box", RegularGrid(-30, -50, 160, 200, 0.25), {-45, 175, -35, -175}, 45700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::size_t> kept = KeptPoints(c.grid.Lat, c.grid.Lon, c.box, c.spacing);
    EXPECT_EQ(kept, SlowKeptPoints(c.grid, c.box, c.spacing));
    // No two kept closer than the spacing; every point left out in the box
    // has a kept one closer.
    for (std::size_t a = 0; a < kept.size(); ++a) {
      for (std::size_t b = a + 1; b < kept.size(); ++b) {
        const std::size_t i = kept[a], j = kept[b];
        if (std::fabs(c.grid.Lat[i] - c.grid.Lat[j]) * 110000 > c.spacing) continue;
        ASSERT_GE(Geodesic(c.grid.Lat[i], c.grid.Lon[i], c.grid.Lat[j], c.grid.Lon[j]), c.spacing);
      }
    }
    std::size_t inBox = 0;
    for (std::size_t i = 0; i < c.grid.Lat.size(); ++i) {
      if (!c.box.Contains(c.grid.Lat[i], c.grid.Lon[i])) continue;
      ++inBox;
      if (std::binary_search(kept.begin(), kept.end(), i)) continue;
      const bool near = std::any_of(kept.begin(), kept.end(), [&](std::size_t k) {
        return std::fabs(c.grid.Lat[i] - c.grid.Lat[k]) * 110000 <= c.spacing &&
               Geodesic(c.grid.Lat[i], c.grid.Lon[i], c.grid.Lat[k], c.grid.Lon[k]) < c.spacing;
      });
      ASSERT_TRUE(near) << "point " << i << " left out";
    }
    EXPECT_GT(kept.size(), 1u);
    RecordProperty(std::string(c.name), std::to_string(kept.size()) + " of " + std::to_string(inBox));
  }
}

// Two points just farther apart than the spacing, or just closer, on the
// ellipsoid: their chord is shorter than either, by 13 cm at 50 km and
// 128 m at 500 km, so the chord alone would decide wrongly.
TEST(KeptPoints, DecidedByTheGeodesicNotTheChord) {
  struct Case {
    const char* name;
    double lat, azimuth, spacing, apart;
    std::size_t kept;
  } cases[] = {
      {"50 km, 2 mm more, at the equator eastwards", 0, 90, 50000, 50000.002, 2},
      {"50 km, 2 mm less, at the equator eastwards", 0, 90, 50000, 49999.998, 1},
      {"50 km, 2 mm more, at 60 N north-east", 60, 45, 50000, 50000.002, 2},
      {"50 km, 2 mm less, at 60 N north-east", 60, 45, 50000, 49999.998, 1},
      {"500 km, 1 m more, at 30 S southwards", -30, 180, 500000, 500001, 2},
      {"500 km, 1 m less, at 30 S southwards", -30, 180, 500000, 499999, 1},
      {"500 km, 1 m more, near the pole", 88, 300, 500000, 500001, 2},
      {"500 km, 1 m less, near the pole", 88, 300, 500000, 499999, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double lat2 = 0, lon2 = 0;
    Wgs84().Direct(c.lat, 10, c.azimuth, c.apart, lat2, lon2);
    EXPECT_EQ(KeptPoints({c.lat, lat2}, {10, lon2}, {}, c.spacing).size(), c.kept);
  }
}

TEST(KeptPoints, SpacingZeroKeepsEveryPointInTheBox) {
  const tGrid g = RegularGrid(-30, -50, 160, 200, 1);
  const tBoundingBox box{-45, 175, -35, -175};
  const std::vector<std::size_t> kept = KeptPoints(g.Lat, g.Lon, box, 0);
  EXPECT_EQ(kept.size(), 11u * 11u);  // 175 E to 175 W, 45 S to 35 S, each a degree apart
  for (std::size_t i : kept) EXPECT_TRUE(box.Contains(g.Lat[i], g.Lon[i]));
  std::vector<double> lat = g.Lat;
  lat[kept.front()] = kNaN;
  EXPECT_EQ(KeptPoints(lat, g.Lon, box, 0).size(), 11u * 11u - 1);
  EXPECT_EQ(KeptPoints(lat, g.Lon, box, 100000).front(), kept[1]);
}

TEST(GridStep, TheLargerOfTheRowAndColumnDistances) {
  // At the equator rows are wider than they are apart.
  const tGrid equator = RegularGrid(1, -1, 0, 2, 1);
  EXPECT_NEAR(GridStep(equator.Lat, equator.Lon, equator.Ni), Geodesic(1, 0, 1, 1), 1e-3);
  const tGrid north = RegularGrid(61, 59, 0, 2, 1);  // rows 55 km wide, 111 km apart
  EXPECT_NEAR(GridStep(north.Lat, north.Lon, north.Ni), Geodesic(60, 0, 59, 0), 1e-3);
  // Without rows: the next point in the list.
  EXPECT_NEAR(GridStep(north.Lat, north.Lon, 0), Geodesic(59, 0, 59, 1), 1e-3);
  EXPECT_EQ(GridStep({1}, {1}, 0), 0);
}

}  // namespace
}  // namespace vanemark
