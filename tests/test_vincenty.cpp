/*
 * Checks where VincentyDirect says a start point, an azimuth and a distance lead. Solve packs its
 * arguments into a tDirect and hands back the end point, which the tests compare with fixed
 * ten-decimal strings, check for finiteness or, when VANEMARK_ORACLE is defined, hold against
 * GeographicLib. The random comparisons use fixed seeds, so a failing draw comes back on the next
 * run with the same standard library.
 */
#include <gtest/gtest.h>

#include "geo/vincenty.h"

#ifdef VANEMARK_ORACLE
#include <GeographicLib/Geodesic.hpp>
#endif

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace vanemark {
namespace {

// Ten decimals, as the reference values are printed.
std::string Ten(long double value) {
  // std::to_chars writes no terminating zero, so the string is cut at res.ptr. Ten decimals and
  // the point leave 53 of the 64 bytes for the sign and the whole degrees.
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 10);
  return std::string(buf, res.ptr);
}

tPosition Solve(int32_t ellipsoid, long double lat, long double lon, long double azimuth,
                long double distance) {
  tDirect d;
  d.Ellipsoid = ellipsoid;
  d.StartPos = {lat, lon};
  d.Azimuth = azimuth;
  d.Distance = distance;
  VincentyDirect(d);
  return d.EndPos;
}

// The end points are compared as text, so a difference counts once it shows in the tenth decimal,
// about 0.01 mm on the ground. The sign counts too: a latitude a hair below zero would print as
// -0.0000000000 and fail the equator rows. In the pole row, 89.99 N is about 1,117 m short of the
// pole, so the other 8,883 m run down the opposite meridian, to 89.92 N at longitude 180.
TEST(VincentyDirect, PublishedEndPointsToTenDecimals) {
  struct Case {
    const char* name;
    int32_t ellipsoid;
    long double lat, lon, azimuth, distance;
    const char* lat2;
    const char* lon2;
  } cases[] = {
      {"sphere is a great circle", 1, -33.9L, 18.4L, 45, 1000, "-33.8936477151", "18.4076523869"},
      {"wgs84 north-east 1 km", 0, -33.9L, 18.4L, 45, 1000, "-33.8936248670", "18.4076444153"},
      {"due east ends north of start", 0, -33.9L, 18.4L, 90, 1000, "-33.8999995256", "18.4108116403"},
      {"due west ends north of start", 0, -33.9L, 18.4L, 270, 1000, "-33.8999995256", "18.3891883597"},
      {"distance zero stays put", 0, -33.9L, 18.4L, 45, 0, "-33.9000000000", "18.4000000000"},
      {"azimuth 405 is 45", 0, -33.9L, 18.4L, 405, 1000, "-33.8936248670", "18.4076444153"},
      {"azimuth -315 is 45", 0, -33.9L, 18.4L, -315, 1000, "-33.8936248670", "18.4076444153"},
      {"negative distance runs backwards", 0, -33.9L, 18.4L, 45, -1000, "-33.9063746520", "18.3923544468"},
      {"225 forwards is 45 backwards", 0, -33.9L, 18.4L, 225, 1000, "-33.9063746520", "18.3923544468"},
      {"equator eastwards", 0, 0, 0, 90, 1000, "0.0000000000", "0.0089831528"},
      {"longitude is not reduced past 180", 0, 0, 179.999L, 90, 1000, "0.0000000000", "180.0079831528"},
      {"over the pole", 0, 89.99L, 0, 0, 10000, "89.9204696592", "180.0000000000"},
      {"100 km north from 60 N", 0, 60, 0, 0, 100000, "60.8975059986", "0.0000000000"},
      {"10,000 km", 0, -33.9L, 18.4L, 45, 10000000, "36.1397556294", "79.2161091217"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const tPosition end = Solve(c.ellipsoid, c.lat, c.lon, c.azimuth, c.distance);
    EXPECT_EQ(Ten(end.Lat), c.lat2);
    EXPECT_EQ(Ten(end.Lon), c.lon2);
  }
}

TEST(VincentyDirect, ChangesOnlyTheEndPoint) {
  tDirect d;
  d.Ellipsoid = 7;
  d.StartPos = {-33.9L, 18.4L};
  d.Azimuth = 45;
  d.Distance = 1000;
  VincentyDirect(d);
  EXPECT_EQ(d.Ellipsoid, 7);
  // Where long double is wider than double, -33.9L has no exact double, so a start point rounded
  // to double on the way would fail here.
  EXPECT_EQ(d.StartPos.Lat, -33.9L);
  EXPECT_EQ(d.StartPos.Lon, 18.4L);
  EXPECT_EQ(d.Azimuth, 45.0L);
  EXPECT_EQ(d.Distance, 1000.0L);
}

#ifdef VANEMARK_ORACLE
// Distances from 1 m to 10,000 km, anywhere, any azimuth: the end point
// lies within 0.1 mm of the one an exact solver finds.
TEST(VincentyDirect, AgreesWithGeographicLib) {
  const GeographicLib::Geodesic& wgs84 = GeographicLib::Geodesic::WGS84();
  std::mt19937_64 rng(20261215);
  std::uniform_real_distribution<double> lat(-89.9, 89.9);
  std::uniform_real_distribution<double> lon(-180, 180);
  std::uniform_real_distribution<double> azimuth(-360, 720);
  std::uniform_real_distribution<double> exponent(0, 7);  // 1 m .. 10,000 km
  double worst = 0;
  for (int i = 0; i < 4000; ++i) {
    const double lat1 = lat(rng), lon1 = lon(rng), azi = azimuth(rng);
    // A uniform exponent gives each power of ten the same share of the draws: 3.5 makes about
    // 3,162 m, and short distances are not crowded out.
    const double s = std::pow(10.0, exponent(rng));
    const tPosition ours = Solve(0, lat1, lon1, azi, s);
    double lat2 = 0, lon2 = 0;
    wgs84.Direct(lat1, lon1, azi, s, lat2, lon2);
    double gap = 0;
    // The gap is the length in metres of the geodesic between both end points, so longitudes a
    // full turn apart, such as 180.5 and -179.5, count as one place.
    wgs84.Inverse(lat2, lon2, static_cast<double>(ours.Lat), static_cast<double>(ours.Lon), gap);
    worst = std::max(worst, gap);
    ASSERT_LT(gap, 1e-4) << "from (" << lat1 << ", " << lon1 << ") azimuth " << azi << " over " << s << " m";
  }
  RecordProperty("worst_gap_m", std::to_string(worst));
}

// The azimuth at the end, anywhere and up to 10,000 km, within 1e-8
// degrees of GeographicLib's azi2 (the end point's 0.1 mm over 10,000 km
// turns the geodesic by about 1e-11 degrees; the rest is the double
// arithmetic); the end point is the one without it, bit for bit.
TEST(VincentyDirect, EndAzimuthAgreesWithGeographicLib) {
  const GeographicLib::Geodesic& wgs84 = GeographicLib::Geodesic::WGS84();
  std::mt19937_64 rng(20261216);
  std::uniform_real_distribution<double> lat(-89.9, 89.9);
  std::uniform_real_distribution<double> lon(-180, 180);
  std::uniform_real_distribution<double> azimuth(-360, 720);
  std::uniform_real_distribution<double> exponent(0, 7);
  for (int i = 0; i < 4000; ++i) {
    const double lat1 = lat(rng), lon1 = lon(rng), azi = azimuth(rng);
    const double s = std::pow(10.0, exponent(rng));
    tDirect d;
    d.StartPos = {lat1, lon1};
    d.Azimuth = azi;
    d.Distance = s;
    long double ours = 0;
    VincentyDirect(d, ours);
    double lat2 = 0, lon2 = 0, azi2 = 0;
    wgs84.Direct(lat1, lon1, azi, s, lat2, lon2, azi2);
    const tPosition plain = Solve(0, lat1, lon1, azi, s);
    ASSERT_EQ(d.EndPos.Lat, plain.Lat);
    ASSERT_EQ(d.EndPos.Lon, plain.Lon);
    // The remainder lies between -180 and 180, so 179.999999999 against -179.999999999 is a gap of
    // 2e-9 degrees, not of nearly 360.
    const double gap = std::remainder(static_cast<double>(ours) - azi2, 360.0);
    ASSERT_LT(std::fabs(gap), 1e-8) << "from (" << lat1 << ", " << lon1 << ") azimuth " << azi << " over "
                                    << s << " m: " << ours << " against " << azi2;
    ASSERT_LE(std::fabs(ours), 180.0L);
  }
}
#endif

TEST(VincentyDirect, HugeAndNonFiniteInputsEnd) {
  // An arrow of -1,358,867,408 m: its 0.56 L leg goes round the globe so
  // often that sigma swaps between two neighbouring doubles for ever.
  const tPosition far = Solve(0, 66.43L, 0, 58, -760965748.48L);
  EXPECT_TRUE(std::isfinite(far.Lat));
  EXPECT_TRUE(std::isfinite(far.Lon));
  EXPECT_LE(std::fabs(far.Lat), 90.0L);

  // Ordered comparisons with NaN are false, so an iteration must not depend on one coming true to
  // stop. The call has to return, and the NaN has to reach the latitude.
  const tPosition nan = Solve(0, -33.9L, 18.4L, std::numeric_limits<long double>::quiet_NaN(), 1000);
  EXPECT_TRUE(std::isnan(nan.Lat));
}

}  // namespace
}  // namespace vanemark
