// From a field to arrows: speeds as typed and their bands, the box and the
// spacing of the points kept, and each arrow's tip, heading, length and
// name, checked against GeographicLib's exact geodesics.
#include <gtest/gtest.h>

#include <GeographicLib/Geodesic.hpp>
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "field/field_arrows.h"
#include "field/field_input.h"
#include "field/speed.h"
#include "field/valid_time.h"

namespace vanemark {
namespace {

const GeographicLib::Geodesic& Wgs84() { return GeographicLib::Geodesic::WGS84(); }

// The yardstick for distances in these tests, in metres from degrees. Expected values come from
// here and not from ShortDistance, so an error in the code under test cannot cancel itself out.
double Geodesic(double lat1, double lon1, double lat2, double lon2) {
  double s = 0;
  Wgs84().Inverse(lat1, lon1, lat2, lon2, s);
  return s;
}

// Runs f and turns the outcome into one string, with the exception's type in front of its text, so
// a single comparison pins both. An exception of another type passes through and fails the test.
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

// A number without a unit counts as metres per second, so "0.1" stays 0.1, while 36 km/h is 36 /
// 3.6 = 10. Upper case and a space before the unit are accepted, as in "10 KT".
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
    // The gap between one band's top tenth and the next band's lowest is split in the middle.
    // Force 3 ends at 5.4 and force 4 starts at 5.5, so the edge is 5.45: 5.4501 is force 4 and
    // 5.4499 force 3.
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

// The order is south, west, north, east. A west edge greater than the east one is accepted, since
// -50,170,-30,-170 is a box across 180 degrees, whereas a south edge above the north one is an
// error.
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
  // West 170 above East -170 means that the box runs eastwards from 170 over 180 to -170, 20
  // degrees wide and not 340.
  const tBoundingBox across{-50, 170, -30, -170};
  const tBoundingBox plain{-40, 10, -30, 25};
  // A default box takes in the whole globe; later tests pass {} for it.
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
    // Longitudes count modulo a full turn: 535 is 175 + 360 and lies in the box across 180, 380 is
    // 20 + 360 and lies in the plain one. The edges belong to the box.
    EXPECT_EQ(c.box->Contains(c.lat, c.lon), c.inside);
  }
}

// 1 m to 1000 km anywhere: within 1 mm of the geodesic to 100 km and 0.5 m
// beyond, as the header says.
TEST(ShortDistance, AgreesWithGeographicLib) {
  // The fixed seed draws the same pairs on each run with a given standard library, so a failure
  // can be repeated. The exponent is uniform, not the distance, so 1 to 10 m gets about as many
  // pairs as 100 to 1000 km.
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
  // Rounded, not cut off: a quotient a hair below a whole number would otherwise lose the last
  // row. Both edges count, so 89.5 down to 80 by 0.5 is 19 steps and 20 rows.
  const int rows = static_cast<int>(std::lround((north - south) / step)) + 1;
  const int columns = static_cast<int>(std::lround((east - west) / step)) + 1;
  g.Ni = static_cast<std::size_t>(columns);
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      g.Lat.push_back(north - j * step);
      double lon = west + i * step;
      // A grid may run past 180, as 160 to 200 does: 185 is stored as -175, so longitudes jump in
      // the middle of a row and KeptPoints has to cope with it.
      if (lon > 180) lon -= 360;
      g.Lon.push_back(lon);
    }
  }
  return g;
}

// The greedy pass done the slow way with GeographicLib's distance: every
// point in order, kept unless a kept point lies closer than `spacing`.
std::vector<std::size_t> SlowKeptPoints(const tGrid& g, const tBoundingBox& box, double spacing) {
  // The order of the grid decides the result, as a point kept early shuts out later ones;
  // KeptPoints must give the same indices in the same order. A point exactly the spacing away is
  // kept.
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
    // Equality with the slow pass fixes which points are kept. The checks after it test the rule
    // itself without that pass, in case both passes share a mistake.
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
      // binary_search needs the kept indices in ascending order, which a pass through the grid in
      // order yields.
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
    // The margins, 2 mm at 50 km and 1 m at 500 km, are twice the error that the ShortDistance
    // test allows at those distances.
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
    // Two kept means that the pair counts as far enough apart, one that the second point was
    // dropped. At 50000.002 m the chord is about 49999.87 m, below the spacing, and comparing that
    // would wrongly drop the point.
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
  // A point without a latitude is left out and does not hold back its neighbours: spacing 0 gives
  // 120 of the 121, and at 100 km the pass starts from the next point of the row.
  lat[kept.front()] = kNaN;
  EXPECT_EQ(KeptPoints(lat, g.Lon, box, 0).size(), 11u * 11u - 1);
  EXPECT_EQ(KeptPoints(lat, g.Lon, box, 100000).front(), kept[1]);
}

TEST(GridStep, TheLargerOfTheRowAndColumnDistances) {
  // At the equator rows are wider than they are apart.
  const tGrid equator = RegularGrid(1, -1, 0, 2, 1);
  // One degree of longitude at latitude 1 is about 111.30 km, one of latitude 110.57 km, so the
  // distance along the row is the larger.
  EXPECT_NEAR(GridStep(equator.Lat, equator.Lon, equator.Ni), Geodesic(1, 0, 1, 1), 1e-3);
  const tGrid north = RegularGrid(61, 59, 0, 2, 1);  // rows 55 km wide, 111 km apart
  EXPECT_NEAR(GridStep(north.Lat, north.Lon, north.Ni), Geodesic(60, 0, 59, 0), 1e-3);
  // Without rows: the next point in the list.
  EXPECT_NEAR(GridStep(north.Lat, north.Lon, 0), Geodesic(59, 0, 59, 1), 1e-3);
  // A lone point has no neighbour, hence step 0; PlanFieldArrows turns that into an error when
  // nothing else sizes the arrows.
  EXPECT_EQ(GridStep({1}, {1}, 0), 0);
}

// A field on `grid` whose every point has components `east`, `north`.
tVectorField Field(const tGrid& grid, double east, double north) {
  tVectorField f;
  f.Source = "wind.grib";
  f.UName = "10u";
  f.VName = "10v";
  f.Level = "10m";
  f.ValidTime = 1797400800;  // 2026-12-16 06:00 UTC
  f.Grid = "regular_ll";
  f.Ni = grid.Ni;
  f.Nj = grid.Lat.size() / grid.Ni;
  f.Lat = grid.Lat;
  f.Lon = grid.Lon;
  f.East.assign(grid.Lat.size(), east);
  f.North.assign(grid.Lat.size(), north);
  return f;
}

// Loose points as a grid of one row, so Field sets Nj to 1. Both lists need the same length.
tGrid Points(std::vector<double> lat, std::vector<double> lon) {
  tGrid g;
  g.Lat = std::move(lat);
  g.Lon = std::move(lon);
  g.Ni = g.Lat.size();
  return g;
}

// Each arrow's middle lies on its point, its tip half its length ahead
// along the geodesic in the flow's direction, its heading that geodesic's
// azimuth at the tip: all from GeographicLib.
TEST(FieldArrows, CentredOnThePointHeadingAtTheTip) {
  struct Case {
    const char* name;
    double lat, lon, east, north, length;
  } cases[] = {
      {"westerly at 34 S", -33.9, 18.4, 10, 0, 20000},
      {"north-easterly at the equator", 0, 0, -5, -5, 50000},
      {"easterly flow at 80 N, long", 80, 10, 8, 0, 800000},
      {"southward near the south pole", -89, 45, 0, -3, 300000},
      {"across 180", 10, 179.9, 7, 1, 100000},
      {"on 180 westwards", -20, 180, -7, 0, 100000},
      {"on the north pole, directions taken from its meridian", 90, 45, 3, 4, 200000},
      {"on the south pole", -90, 180, -2, 1, 200000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tFieldArrowOptions options;
    options.Length = c.length;
    options.Spacing = 0;
    const tVectorField field = Field(Points({c.lat}, {c.lon}), c.east, c.north);
    const tFieldArrows arrows = FieldArrows(field, PlanFieldArrows(field, options));
    ASSERT_EQ(arrows.Arrows.size(), 1u);
    const tFieldArrow& a = arrows.Arrows[0];
    // East comes first in atan2 because the angle is a bearing, clockwise from north: (10, 0)
    // gives 90 and (-5, -5) gives -135.
    const double to = std::atan2(c.east, c.north) * 180 / M_PI;
    double tipLat = 0, tipLon = 0, tipAzimuth = 0;
    Wgs84().Direct(c.lat, c.lon, to, c.length / 2, tipLat, tipLon, tipAzimuth);
    EXPECT_LT(Geodesic(tipLat, tipLon, static_cast<double>(a.Tip.Lat), static_cast<double>(a.Tip.Lon)), 1e-4);
    // Heading runs from 0 up to 360 but GeographicLib's azimuth from -180 to 180. The remainder
    // folds out the full turn: 225 against -135 differs by 360 and leaves 0.
    EXPECT_NEAR(std::remainder(a.Heading - tipAzimuth, 360), 0, 1e-8);
    EXPECT_GE(a.Heading, 0);
    EXPECT_LT(a.Heading, 360);
    EXPECT_LE(std::fabs(a.Tip.Lon), 180);
    EXPECT_EQ(a.Length, c.length);
    // Back from the tip along the heading: half the length reaches the
    // point, the whole length the tail.
    double midLat = 0, midLon = 0;
    // Turning by 180 degrees and going back tests tip and heading together: away from the equator,
    // a right tip with the azimuth of the middle point would miss that point.
    Wgs84().Direct(static_cast<double>(a.Tip.Lat), static_cast<double>(a.Tip.Lon), a.Heading + 180,
                   c.length / 2, midLat, midLon);
    EXPECT_LT(Geodesic(midLat, midLon, c.lat, c.lon), 1e-3);
    // Adding 360 before fmod lifts a negative bearing, and 540 adds the half turn as well: -135
    // gives 225 for the direction to and 45 for the direction from.
    EXPECT_NEAR(a.DirectionTo, std::fmod(to + 360, 360), 1e-12);
    EXPECT_NEAR(a.DirectionFrom, std::fmod(to + 540, 360), 1e-12);
    EXPECT_NEAR(a.Speed, std::hypot(c.east, c.north), 1e-12);
  }
  // Far north the heading at the tip is not the flow's direction at the
  // point: that is why the tip's is given.
  tFieldArrowOptions options;
  options.Length = 800000;
  const tVectorField north = Field(Points({80}, {10}), 8, 0);
  const tFieldArrow a = FieldArrows(north, PlanFieldArrows(north, options)).Arrows.at(0);
  // The geodesic leaves 80 N due east at 90 and, 400 km on at the tip, points to about 110,
  // because the meridians converge.
  EXPECT_GT(a.Heading - a.DirectionTo, 15);
}

TEST(FieldArrows, NamesAndBands) {
  struct Case {
    const char* name;
    double east, north;
    const char* u;
    const char* v;
    const char* arrowName;
    int force;
  } cases[] = {
      {"12 kn from the south-west", 12 * kKnot * M_SQRT1_2, 12 * kKnot * M_SQRT1_2, "10u", "10v",
       "12 kn from 225\u00B0, 2026-12-16 06:00 UTC", 4},
      {"a light wind from the north", 0, -2.1 * kKnot, "u", "v", "2.1 kn from 0\u00B0, 2026-12-16 06:00 UTC",
       1},
      {"9.96 kn shows whole", 9.96 * kKnot, 0, "10u", "10v", "10 kn from 270\u00B0, 2026-12-16 06:00 UTC", 3},
      {"359.6 degrees is 0", std::sin(0.4 * M_PI / 180) * 40 * kKnot,
       -std::cos(0.4 * M_PI / 180) * 40 * kKnot, "10u", "10v", "40 kn from 0\u00B0, 2026-12-16 06:00 UTC", 8},
      {"a current says where it goes", 0.8 * kKnot * M_SQRT1_2, 0.8 * kKnot * M_SQRT1_2, "ucurr", "vcurr",
       "0.8 kn to 45\u00B0, 2026-12-16 06:00 UTC", 1},
  };
  // 9.96 kn rounds to 10 and is shown without a decimal, and 359.6 degrees rounds to 360 and is
  // shown as 0. Winds give the direction they come from, while ucurr and vcurr mark a current,
  // named by where it goes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tVectorField field = Field(Points({-33.9}, {18.4}), c.east, c.north);
    field.UName = c.u;
    field.VName = c.v;
    tFieldArrowOptions options;
    options.Length = 1000;
    const tFieldArrows arrows = FieldArrows(field, PlanFieldArrows(field, options));
    ASSERT_EQ(arrows.Arrows.size(), 1u);
    EXPECT_EQ(FieldArrowName(arrows.Arrows[0], arrows), c.arrowName);
    EXPECT_EQ(arrows.Arrows[0].Force, c.force);
    EXPECT_EQ(arrows.Source, "wind.grib");
    EXPECT_EQ(arrows.Level, "10m");
    EXPECT_EQ(arrows.ValidTime, 1797400800);
  }
}

TEST(FieldArrows, CalmNaNAndTooShortGiveNoArrow) {
  tGrid g = Points({0, 1, 2, 3, 4, 5, 6}, {0, 0, 0, 0, 0, 0, 0});
  tVectorField field = Field(g, 0, 0);
  // Points 3 and 4 each lack a component, point 2 has no direction, and 5 and 6 lie either side of
  // the 1 m limit: at 1 m/s to 2 km, 0.0004 m/s is 0.8 m long and 0.0006 m/s is 1.2 m.
  field.East = {0.0999, 0.1, 0, kNaN, 1, 0.0004, 0.0006};
  field.North = {0, 0, 0, 1, kNaN, 0, 0};
  struct Case {
    const char* name;
    double scaleSpeed;  // 0: no scale, else that speed to 2 km
    double length, minSpeed;
    std::vector<std::size_t> points;
  } cases[] = {
      {"the default calm is below 0.1 m/s", 0, 1000, kDefaultMinSpeed, {1}},
      {"min speed 0 keeps all but no speed at all", 0, 1000, 0, {0, 1, 5, 6}},
      {"a scale's arrows under 1 m are calm too", 1, 0, 0, {0, 1, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tFieldArrowOptions options;
    if (c.scaleSpeed > 0) options.Scale = tSpeedScale{c.scaleSpeed, 2000, "1m/s=2km"};
    options.Length = c.length;
    options.Spacing = 0;
    options.MinSpeed = c.minSpeed;
    const tFieldArrows arrows = FieldArrows(field, PlanFieldArrows(field, options));
    std::vector<std::size_t> points;
    for (const tFieldArrow& a : arrows.Arrows) points.push_back(a.Point);
    EXPECT_EQ(points, c.points);
  }
}

TEST(FieldArrows, LengthsAndSpacingByScaleLengthOrGrid) {
  const tGrid equator = RegularGrid(2, -2, 0, 4, 1);  // a degree apart, 111 km
  tVectorField field = Field(equator, 0, 0);
  for (std::size_t i = 0; i < field.East.size(); ++i) field.East[i] = 10.0 * (1 + i % 10);  // 10..100 m/s

  // By default the grid's step: every point at the equator, 0.8 of 0.9 of
  // the step long.
  tFieldPlan plan = PlanFieldArrows(field, {});
  EXPECT_GE(plan.Step, Geodesic(0, 0, 1, 0));
  EXPECT_LE(plan.Step, Geodesic(0, 0, 0, 1));
  // A spacing of the full step could drop neighbours that lie a little closer than it, since a
  // degree here varies from about 110.6 to 111.3 km. At 0.9 of the step, about 100 km, the whole
  // grid stays.
  EXPECT_NEAR(plan.Spacing, 0.9 * plan.Step, 1e-9);
  EXPECT_NEAR(plan.Length, 0.8 * 0.9 * plan.Step, 1e-9);
  EXPECT_EQ(plan.Points.size(), equator.Lat.size());
  // ... and towards the pole, where rows are narrower than they are apart,
  // fewer of them.
  const tGrid north = RegularGrid(60, 50, 0, 10, 1);
  const tFieldPlan thinned = PlanFieldArrows(Field(north, 1, 0), {});
  EXPECT_NEAR(thinned.Step, Geodesic(55, 0, 54, 0), 1e-3);
  // A degree of longitude is some 56 km at 60 N and 72 km at 50 N, both under the spacing of about
  // 100 km, so neighbours in a row cannot both stay.
  EXPECT_LT(thinned.Points.size(), north.Lat.size() * 3 / 4);

  tFieldArrowOptions everyPoint;
  everyPoint.Spacing = 0;
  plan = PlanFieldArrows(field, everyPoint);
  EXPECT_EQ(plan.Spacing, 0);
  // The length is otherwise 0.8 of the spacing, which would be 0 here, so it is taken from the
  // default spacing instead.
  EXPECT_NEAR(plan.Length, 0.8 * 0.9 * plan.Step, 1e-9);

  tFieldArrowOptions spaced;
  spaced.Spacing = 250000;
  plan = PlanFieldArrows(field, spaced);
  EXPECT_EQ(plan.Length, 200000);
  EXPECT_LT(plan.Points.size(), equator.Lat.size() / 4);

  tFieldArrowOptions fixed;
  fixed.Length = 200000;
  plan = PlanFieldArrows(field, fixed);
  // With the length given, the relation runs the other way: 200 km / 0.8 = 250 km. A length of 1
  // km would give 1250 m, far below the grid's step, so the spacing stops at 0.9 of the step.
  EXPECT_EQ(plan.Spacing, 250000);
  EXPECT_EQ(plan.Length, 200000);
  fixed.Length = 1000;
  EXPECT_NEAR(PlanFieldArrows(field, fixed).Spacing, 0.9 * plan.Step, 1e-9);

  tFieldArrowOptions scaled;
  scaled.Scale = tSpeedScale{10 * kKnot, 20000, "10kn=20km"};
  plan = PlanFieldArrows(field, scaled);
  const double longest = 100 / (10 * kKnot) * 20000;  // 100 m/s at 10 kn to 20 km: 389 km
  // The longest arrow sets the spacing, 389 km * 1.25 = 486 km, so that it too takes up 0.8 of the
  // gap. Length 0 in the plan goes with lengths that follow from each arrow's speed.
  EXPECT_NEAR(plan.Spacing, 1.25 * longest, 1e-6);
  EXPECT_EQ(plan.Length, 0);
  const tFieldArrows arrows = FieldArrows(field, plan);
  ASSERT_FALSE(arrows.Arrows.empty());
  for (const tFieldArrow& a : arrows.Arrows) {
    EXPECT_NEAR(a.Length, a.Speed / (10 * kKnot) * 20000, 1e-9);
  }
  // A scale with a spacing given: the spacing as given.
  scaled.Spacing = 0;
  EXPECT_EQ(PlanFieldArrows(field, scaled).Points.size(), equator.Lat.size());
}

TEST(FieldArrows, AScaleTooLongIsRefusedWithOneThatFits) {
  tVectorField field = Field(Points({0, 1}, {0, 0}), 3, 0);
  field.East[1] = 520.6;
  tFieldArrowOptions options;
  // 520.6 m/s is 101.2 times 10 kn, and 101.2 * 20 km = 2024 km. The proposal is 20 * 1000 / 2024
  // = 9.88 cut to 9.8, since 9.9 would give 1002 km, again over the limit.
  options.Scale = tSpeedScale{10 * kKnot, 20000, "10kn=20km"};
  const std::string message =
      "EForecastError: wind.grib: at --scale 10kn=20km the fastest speed, 1012 kn (520.6 m/s), is an arrow "
      "of "
      "2024 km, and at most 1000 km are drawn. A scale that fits: 10kn=9.8km";
  EXPECT_EQ(MessageOf([&] { PlanFieldArrows(field, options); }), message);
  // Outside the box it does not count.
  options.Box = {-1, -1, 0.5, 1};
  // The box ends at 0.5 N and the fast point lies at 1 N, so planning succeeds with point 0 alone.
  const tFieldPlan plan = PlanFieldArrows(field, options);
  // A later field through the same plan is checked as well.
  EXPECT_EQ(MessageOf([&] { FieldArrows(field, plan); }), "no error");
  tFieldPlan all = plan;
  all.Points = {0, 1};
  // Putting point 1 back into the plan by hand shows that FieldArrows checks the speeds itself and
  // does not rely on the check made while planning.
  EXPECT_EQ(MessageOf([&] { FieldArrows(field, all); }), message);
  // A scale in metres per second, a small fit.
  field.East[1] = 900;
  // The default box brings the fast point back in. 900 m/s at 100 km for each m/s is 90000 km, and
  // 100 * 1000 / 90000 = 1.11 is cut to 1.1.
  options.Box = {};
  options.Scale = tSpeedScale{1, 100000, "1=100km"};
  EXPECT_EQ(
      MessageOf([&] { PlanFieldArrows(field, options); }),
      "EForecastError: wind.grib: at --scale 1=100km the fastest speed, 1749 kn (900.0 m/s), is an arrow of "
      "90000 km, and at most 1000 km are drawn. A scale that fits: 1=1.1km");
}

TEST(FieldArrows, AnotherGridIsRefused) {
  const tVectorField first = Field(Points({0, 1}, {0, 0}), 3, 0);
  tVectorField other = Field(Points({0, 1, 2}, {0, 0, 0}), 3, 0);
  other.ValidTime = 1797422400;
  tFieldArrowOptions options;
  options.Length = 1000;
  // The plan holds indices into the grid it was made from, so it can serve later fields on that
  // grid; with another number of points the indices would no longer fit. The field 6 hours on has
  // 3 points, not 2.
  const tFieldPlan plan = PlanFieldArrows(first, options);
  EXPECT_EQ(
      MessageOf([&] { FieldArrows(other, plan); }),
      "EForecastError: wind.grib: 10u/10v at 10m, 2026-12-16 12:00 UTC lies on a grid of 3 points, not 2 as "
      "the field before");
  tVectorField single = Field(Points({0}, {0}), 3, 0);
  // GridStep gives 0 for one point, and without a length or a scale there is nothing left to
  // derive a size from. Other tests with a single point set Length for this reason.
  EXPECT_EQ(MessageOf([&] { PlanFieldArrows(single, {}); }),
            "EForecastError: wind.grib: a grid of 1 points has no step to size arrows by: give --length or "
            "--scale");
}

}  // namespace
}  // namespace vanemark
