#include <gtest/gtest.h>

#include "arrow/outline.h"
#include "geo/vincenty.h"

#ifdef VANEMARK_ORACLE
#include <GeographicLib/Geodesic.hpp>
#endif

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "locale_guard.h"
#include "support/fixtures.h"

namespace vanemark {
namespace {

const std::string kDeg = "\xB0";

// Six decimals, through the C library's printf in the "C" locale: an
// independent reference for the file's "%11.6f".
std::string Six(long double value) {
  char buf[5000];  // the largest long double has 4933 digits
  std::snprintf(buf, sizeof buf, "%11.6Lf", value);
  return buf;
}

[[maybe_unused]] double Wrap360(double azimuth) {
  double a = std::fmod(azimuth, 360.0);
  return a < 0 ? a + 360 : a;
}

// Each leg's share of the arrow's length, from the tip round to the tip.
const long double kLegFactors[7] = {0.5L, 0.125L, 0.56L, 0.25L, 0.56L, 0.125L, 0.5L};

#ifdef VANEMARK_ORACLE
// One leg of an outline as an exact inverse solver measures it back: its
// length in metres and the azimuth it leaves at.
struct MeasuredLeg {
  double length = 0;
  double azimuth = 0;
};

std::array<MeasuredLeg, 7> MeasureLegs(const std::array<tPosition, 8>& p) {
  const GeographicLib::Geodesic& wgs84 = GeographicLib::Geodesic::WGS84();
  std::array<MeasuredLeg, 7> legs;
  for (size_t leg = 0; leg < legs.size(); ++leg) {
    double azi2 = 0;
    wgs84.Inverse(static_cast<double>(p[leg].Lat), static_cast<double>(p[leg].Lon),
                  static_cast<double>(p[leg + 1].Lat), static_cast<double>(p[leg + 1].Lon), legs[leg].length,
                  legs[leg].azimuth, azi2);
  }
  return legs;
}
#endif

// ---------------------------------------------------------------------------
// Outline

TEST(ArrowOutline, PublishedPointsForHeadingZero) {
  const auto points = ArrowOutline({-33.9L, 18.4L}, 0, 1000, 0);
  const char* expected[8][2] = {
      {"-33.900000", "18.400000"}, {"-33.903904", "18.402703"}, {"-33.903904", "18.401352"},
      {"-33.908952", "18.401352"}, {"-33.908952", "18.398648"}, {"-33.903904", "18.398648"},
      {"-33.903904", "18.397297"}, {"-33.900000", "18.400000"},
  };
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE("point " + std::to_string(i + 1));
    EXPECT_EQ(Six(points[i].Lat), std::string(11 - std::string(expected[i][0]).size(), ' ') + expected[i][0]);
    EXPECT_EQ(Six(points[i].Lon), std::string(11 - std::string(expected[i][1]).size(), ' ') + expected[i][1]);
  }
  EXPECT_EQ(points[0].Lat, -33.9L);  // the tip itself, not a rounded copy
}

#ifdef VANEMARK_ORACLE
// Each leg measured back with an exact inverse solver: its length and the
// azimuth it leaves at, for the headings where the back bearing wraps.
TEST(ArrowOutline, LegsRunAtTheirAzimuthsAndLengths) {
  struct Case {
    const char* name;
    int32_t heading;
    double azimuths[7];
  } cases[] = {
      {"heading 0", 0, {150, 270, 180, 270, 0, 270, 30}},
      {"heading 179", 179, {329, 449, 359, 449, 179, 449, 209}},
      {"heading 180", 180, {-30, 90, 0, 90, 180, 90, 210}},
      {"heading 359", 359, {149, 269, 179, 269, 359, 269, 389}},
      {"heading -5 is 355", -5, {145, 265, 175, 265, 355, 265, 25}},
      {"heading 400 is 40", 400, {190, 310, 220, 310, 40, 310, 70}},
  };
  for (const Case& c : cases) {
    for (int32_t length : {1, 1000}) {
      SCOPED_TRACE(std::string(c.name) + ", length " + std::to_string(length));
      const auto legs = MeasureLegs(ArrowOutline({-33.9L, 18.4L}, c.heading, length, 0));
      for (int leg = 0; leg < 7; ++leg) {
        EXPECT_NEAR(legs[leg].length, static_cast<double>(kLegFactors[leg]) * length, 1e-6)
            << "leg " << leg + 1;
        const double turn = std::remainder(Wrap360(legs[leg].azimuth) - Wrap360(c.azimuths[leg]), 360.0);
        // Positions held as doubles blur a 12 cm leg's direction by ~1e-6 deg.
        EXPECT_NEAR(turn, 0, 1e-5) << "leg " << leg + 1;
      }
    }
  }
}

#endif

TEST(ArrowOutline, NegativeLengthIsTheOppositeHeading) {
  const auto back = ArrowOutline({-33.9L, 18.4L}, 45, -1000, 0);
  const auto opposite = ArrowOutline({-33.9L, 18.4L}, 225, 1000, 0);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(Six(back[i].Lat), Six(opposite[i].Lat)) << "point " << i + 1;
    EXPECT_EQ(Six(back[i].Lon), Six(opposite[i].Lon)) << "point " << i + 1;
  }
}

TEST(ArrowOutline, ClosingPointIsComputedNotCopied) {
  const auto p45 = ArrowOutline({-33.9L, 18.4L}, 45, 1000, 0);
  EXPECT_EQ(Six(p45[7].Lat), " -33.900000");
  EXPECT_EQ(Six(p45[7].Lon), "  18.399999");
}

#ifdef VANEMARK_ORACLE
TEST(ArrowOutline, ClosingGapGrowsWithLengthAndLatitude) {
  // The gap grows with the square of the length and with latitude.
  const GeographicLib::Geodesic& wgs84 = GeographicLib::Geodesic::WGS84();
  struct Case {
    long double lat;
    int32_t heading, length;
    double low, high;  // metres
  } cases[] = {
      {-33.9L, 45, 1000, 0.03, 0.12},
      {-33.9L, 45, 10000, 3, 12},
      {60, 90, 100000, 1000, 2500},
  };
  for (const Case& c : cases) {
    const auto p = ArrowOutline({c.lat, 0}, c.heading, c.length, 0);
    double gap = 0;
    wgs84.Inverse(static_cast<double>(p[0].Lat), 0, static_cast<double>(p[7].Lat),
                  static_cast<double>(p[7].Lon), gap);
    EXPECT_GT(gap, c.low) << c.length;
    EXPECT_LT(gap, c.high) << c.length;
  }
}
#endif

// Whole headings and lengths, the decimal outline and the track file's
// alike, run exactly the legs whose azimuths are summed in 64-bit integers:
// bit for bit, up to the ends of int32_t, where 32-bit sums would overflow.
TEST(ArrowOutline, WholeNumbersRunTheLegsOfIntegerAzimuths) {
  const int32_t most = std::numeric_limits<int32_t>::max();
  const int32_t least = std::numeric_limits<int32_t>::min();
  struct Case {
    int32_t heading, length;
  } cases[] = {{0, 1000},   {179, 1000},  {180, 1000},  {359, 1},          {-5, 250},     {400, 250},
               {45, -1000}, {90, 100000}, {most, 1000}, {most - 29, 1000}, {least, 1000}, {least + 1, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE("heading " + std::to_string(c.heading) + ", length " + std::to_string(c.length));
    const int64_t H = c.heading;
    const int64_t B = H < 180 ? H + 180 : H - 180;
    const int64_t azimuths[7] = {B - 30, B + 90, B, B + 90, H, B + 90, H + 30};
    std::array<tPosition, 8> legs;
    legs[0] = {-33.9L, 18.4L};
    for (int i = 0; i < 7; ++i) {
      tDirect direct;
      direct.StartPos = legs[i];
      direct.Azimuth = static_cast<long double>(azimuths[i]);
      direct.Distance = static_cast<long double>(c.length) * kLegFactors[i];
      VincentyDirect(direct);
      legs[i + 1] = direct.EndPos;
    }
    const auto whole = ArrowOutline(legs[0], c.heading, c.length, 0);
    const auto decimal = ArrowOutlineDecimal(legs[0], c.heading, c.length, 0);
    for (int i = 0; i < 8; ++i) {
      EXPECT_TRUE(whole[i].Lat == legs[i].Lat && whole[i].Lon == legs[i].Lon)
          << "ArrowOutline point " << i + 1;
      EXPECT_TRUE(decimal[i].Lat == legs[i].Lat && decimal[i].Lon == legs[i].Lon)
          << "ArrowOutlineDecimal point " << i + 1;
    }
  }
}

#ifdef VANEMARK_ORACLE
// The shaft's left side runs along the heading, decimals and all, and
// every leg keeps its share of a length with decimals.
TEST(ArrowOutlineDecimal, DecimalsReachTheLegs) {
  for (const long double heading : {45.25L, 359.75L, 180.5L}) {
    const auto legs = MeasureLegs(ArrowOutlineDecimal({-33.9L, 18.4L}, heading, 1234.5L, 0));
    for (int leg = 0; leg < 7; ++leg) {
      EXPECT_NEAR(legs[leg].length, static_cast<double>(kLegFactors[leg]) * 1234.5, 1e-6)
          << "heading " << static_cast<double>(heading) << " leg " << leg + 1;
      if (leg == 4) {
        EXPECT_NEAR(std::remainder(legs[leg].azimuth - static_cast<double>(heading), 360.0), 0, 1e-6)
            << static_cast<double>(heading);
      }
    }
  }
}
#endif

TEST(ArrowOutline, EveryLegUsesTheEllipsoidGiven) {
  // On the sphere the outline differs from WGS 84 in every corner but the tip.
  const auto sphere = ArrowOutline({-33.9L, 18.4L}, 45, 100000, 1);
  const auto wgs84 = ArrowOutline({-33.9L, 18.4L}, 45, 100000, 0);
  for (int i = 1; i < 8; ++i) EXPECT_NE(sphere[i].Lat, wgs84[i].Lat) << "point " << i + 1;
}

}  // namespace
}  // namespace vanemark
