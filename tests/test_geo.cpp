/*
 * Checks three things: the ellipsoid table behind GetGeoid, the end points VincentyDirect
 * computes, and the degree texts that the Format and Parse functions write and read. The solver
 * tests mostly go through Solve, which packs one leg into a tDirect, and the published end points
 * are compared as ten-decimal text from Ten. The text tests share the table kForms, so a row added
 * there reaches the writers and, if it is marked readsBack, the readers too. The comparison with
 * GeographicLib is built only when VANEMARK_ORACLE is defined.
 */
#include <gtest/gtest.h>

#include "geo/ds02geo.h"

#ifdef VANEMARK_ORACLE
#include <GeographicLib/Geodesic.hpp>
#endif

#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "locale_guard.h"

namespace vanemark {
namespace {

// Ten decimals, as the reference values are printed.
std::string Ten(long double value) {
  // Degrees need few characters: a sign, the whole part, a point and ten decimals. to_chars writes
  // no terminating null, so the string is built from the two pointers. It also ignores the locale,
  // which keeps the point a point.
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 10);
  return std::string(buf, res.ptr);
}

// Angles are in degrees and the distance in metres. StartPos is filled latitude first, so swapping
// the pair would compile and silently solve another leg.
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

TEST(GetGeoid, UnknownNumbersGiveWgs84) {
  // 26 is the row of WGS_84 itself and serves as the yardstick. 20 is a gap inside the table, 0
  // and 27 lie just outside its ends, and the negative numbers would show a lookup that checks
  // only the upper bound.
  for (int32_t number : {0, 20, -1, 27, 26, std::numeric_limits<int32_t>::min()}) {
    SCOPED_TRACE(number);
    tGeoid g;
    GetGeoid(number, g);
    EXPECT_EQ(g.Name, "WGS_84");
    // The L suffix matters: where long double is wider than double, a plain literal would already
    // be rounded and the exact comparison could fail.
    EXPECT_EQ(g.SemiMajor, 6378137.0L);
    EXPECT_EQ(g.SemiMinor, 6356752.3142451793L);
    // EXPECT_NEAR works in double, hence the casts. The reference has 17 decimals, so 5e-18 is
    // half a unit in its last place, still several times the spacing of doubles near 0.00335.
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
    // A fresh tGeoid for each row keeps values of the previous row from hiding a field that
    // GetGeoid leaves unset.
    tGeoid g;
    GetGeoid(c.number, g);
    EXPECT_EQ(g.Name, c.name);
    EXPECT_EQ(g.SemiMajor, c.a);
    // A sphere has no finite inverse flattening, so its row carries 0 and must leave the loop
    // before the divisions below. With both axes equal, f and e^2 have to be exactly 0, without
    // tolerance.
    if (c.inverseFlattening == 0) {
      EXPECT_EQ(g.SemiMinor, c.a);
      EXPECT_EQ(g.Flattening, 0.0L);
      EXPECT_EQ(g.EccSquared, 0.0L);
      continue;
    }
    // For International, f = 1/297 and a (1 - f) = 6378388 - 21476.0538721 = 6356911.9461279,
    // which rounds to 6356911.946128. That is a miss of about 5e-8 m, inside the allowed 5e-7 m.
    const long double f = 1 / c.inverseFlattening;
    EXPECT_NEAR(static_cast<double>(g.SemiMinor), static_cast<double>(c.a * (1 - f)),
                static_cast<double>(bRounding));
    // Since f = 1 - b/a, an error db in b shifts f by db/a, and 1/f by that times (1/f)^2. For 1/f
    // = 297 this allows 88209 * 0.5e-6 / 6378388, about 6.9e-9.
    EXPECT_NEAR(static_cast<double>(1 / g.Flattening), static_cast<double>(c.inverseFlattening),
                static_cast<double>(c.inverseFlattening * c.inverseFlattening * bRounding / c.a));
    // e^2 = f (2 - f) changes by 2 (1 - f) per unit of f, which is just under 2, so twice the
    // shift of f is a sufficient bound. It comes to about 1.6e-13.
    EXPECT_NEAR(static_cast<double>(g.EccSquared), static_cast<double>(f * (2 - f)),
                static_cast<double>(2 * bRounding / c.a));
  }
}

TEST(VincentyDirect, PublishedEndPointsToTenDecimals) {
  struct Case {
    const char* name;
    int32_t ellipsoid;
    long double lat, lon, azimuth, distance;
    // The expected values are text, so a match means equality after rounding to 1e-10 degree,
    // about 0.01 mm on the ground. Text also shows a sign on zero: a latitude of -1e-17 would
    // print as -0.0000000000 and fail the equator rows.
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
  // Row 7 is not the default ellipsoid, so replacing the number with that of WGS 84 would show up
  // below.
  d.Ellipsoid = 7;
  d.StartPos = {-33.9L, 18.4L};
  d.Azimuth = 45;
  d.Distance = 1000;
  VincentyDirect(d);
  EXPECT_EQ(d.Ellipsoid, 7);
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
  // The fixed seed makes a failure repeatable with the same standard library. The engine's
  // sequence is standardised, but how the distributions turn it into doubles is left to the
  // library.
  std::mt19937_64 rng(20261215);
  std::uniform_real_distribution<double> lat(-89.9, 89.9);
  std::uniform_real_distribution<double> lon(-180, 180);
  // The range spans three full turns, so azimuths below 0 and above 360 are compared as well.
  std::uniform_real_distribution<double> azimuth(-360, 720);
  std::uniform_real_distribution<double> exponent(0, 7);  // 1 m .. 10,000 km
  double worst = 0;
  for (int i = 0; i < 4000; ++i) {
    // Declarators are evaluated from left to right, so the draws keep their order. As arguments of
    // one call they could be drawn in any order.
    const double lat1 = lat(rng), lon1 = lon(rng), azi = azimuth(rng);
    // Drawing the exponent gives each power of ten the same share of legs: 3.5 stands for about
    // 3162 m. Drawing the distance itself would put about nine tenths of them beyond 1,000 km.
    const double s = std::pow(10.0, exponent(rng));
    const tPosition ours = Solve(0, lat1, lon1, azi, s);
    double lat2 = 0, lon2 = 0;
    wgs84.Direct(lat1, lon1, azi, s, lat2, lon2);
    double gap = 0;
    // The gap is measured in metres between the two end points, not in degrees. Longitudes 180.008
    // and -179.992 therefore count as the same place, and a large longitude difference close to a
    // pole does not look like a large error.
    wgs84.Inverse(lat2, lon2, static_cast<double>(ours.Lat), static_cast<double>(ours.Lon), gap);
    worst = std::max(worst, gap);
    // ASSERT_LT leaves the test at the first leg that misses, so the property below is recorded
    // only after all 4000 legs have passed. Its text has six decimals, which is micrometres.
    ASSERT_LT(gap, 1e-4) << "from (" << lat1 << ", " << lon1 << ") azimuth " << azi << " over " << s << " m";
  }
  RecordProperty("worst_gap_m", std::to_string(worst));
}
#endif

// No particular end point is expected here. The first call must return at all, since an iteration
// that waits for two equal values would hang on this leg of about 19 laps round the globe.
TEST(VincentyDirect, HugeAndNonFiniteInputsEnd) {
  // An arrow of -1,358,867,408 m: its 0.56 L leg goes round the globe so
  // often that sigma swaps between two neighbouring doubles for ever.
  const tPosition far = Solve(0, 66.43L, 0, 58, -760965748.48L);
  EXPECT_TRUE(std::isfinite(far.Lat));
  EXPECT_TRUE(std::isfinite(far.Lon));
  // Only the latitude has a bound to check, because the longitude is not reduced to one turn.
  EXPECT_LE(std::fabs(far.Lat), 90.0L);

  const tPosition nan = Solve(0, -33.9L, 18.4L, std::numeric_limits<long double>::quiet_NaN(), 1000);
  // A NaN azimuth has to come out as NaN, not as a plausible position.
  EXPECT_TRUE(std::isnan(nan.Lat));
}

// ---------------------------------------------------------------------------
// Text forms. The degree sign is the byte 0xB0.

const std::string kDeg = "\xB0";

struct FormRow {
  const char* name;
  // 1 is latitude, with two-digit degrees and N or S; 2 is longitude, with three-digit degrees and
  // E or W.
  int32_t axis;
  double value;
  std::string dd, dmm, dms;
  bool readsBack;  // the text reads back as the value itself
};

// Must stay below kDeg: both are initialised at run time, in order of definition. Whole degrees
// and minutes are cut off, and only the last field is rounded, without carry. The double nearest
// 33.9 lies slightly below it, so the minutes come to 53.99999..., the whole part is 53, and the
// remaining 59.99999... seconds print as 60.000. The tie row works because 0.015625 is 1/64, exact
// in binary; rounding half to even would give 00.01562.
const FormRow kForms[] = {
    {"latitude 5.5", 1, 5.5, "05.50000" + kDeg + " N", "05" + kDeg + " 30.00000' N",
     "05" + kDeg + " 30' 00.000\" N", true},
    {"latitude -33.9, seconds read 60", 1, -33.9, "33.90000" + kDeg + " S", "33" + kDeg + " 54.00000' S",
     "33" + kDeg + " 53' 60.000\" S", true},
    {"longitude 18.4", 2, 18.4, "018.40000" + kDeg + " E", "018" + kDeg + " 24.00000' E",
     "018" + kDeg + " 23' 60.000\" E", true},
    {"longitude -179.99999", 2, -179.99999, "179.99999" + kDeg + " W", "179" + kDeg + " 59.99940' W",
     "179" + kDeg + " 59' 59.964\" W", true},
    {"latitude 0", 1, 0, "00.00000" + kDeg + " N", "00" + kDeg + " 00.00000' N",
     "00" + kDeg + " 00' 00.000\" N", true},
    {"longitude 0", 2, 0, "000.00000" + kDeg + " E", "000" + kDeg + " 00.00000' E",
     "000" + kDeg + " 00' 00.000\" E", true},
    {"longitude 5.5 gets two leading zeros", 2, 5.5, "005.50000" + kDeg + " E", "005" + kDeg + " 30.00000' E",
     "005" + kDeg + " 30' 00.000\" E", true},
    {"latitude 5.1", 1, 5.1, "05.10000" + kDeg + " N", "05" + kDeg + " 06.00000' N",
     "05" + kDeg + " 05' 60.000\" N", true},
    {"latitude -0.5", 1, -0.5, "00.50000" + kDeg + " S", "00" + kDeg + " 30.00000' S",
     "00" + kDeg + " 30' 00.000\" S", true},
    {"minutes round up to 60 without carry", 1, 5.99999999, "06.00000" + kDeg + " N",
     "05" + kDeg + " 60.00000' N", "05" + kDeg + " 59' 60.000\" N", false},
    {"near the pole", 1, 89.999999, "90.00000" + kDeg + " N", "89" + kDeg + " 59.99994' N",
     "89" + kDeg + " 59' 59.996\" N", false},
    {"negative zero is north", 1, -0.0, "00.00000" + kDeg + " N", "00" + kDeg + " 00.00000' N",
     "00" + kDeg + " 00' 00.000\" N", false},
    {"tie at the fifth decimal rounds away from zero", 1, 0.015625, "00.01563" + kDeg + " N",
     "00" + kDeg + " 00.93750' N", "00" + kDeg + " 00' 56.250\" N", false},
};

TEST(TextForms, Writers) {
  for (const FormRow& row : kForms) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FormatDD(row.axis, row.value), row.dd);
    EXPECT_EQ(FormatDMM(row.axis, row.value), row.dmm);
    EXPECT_EQ(FormatDMS(row.axis, row.value), row.dms);
  }
}

// The header's examples of values that have no text in these forms, and
// of values beyond the masks that are written with wider fields.
TEST(TextForms, WritersOfValuesOutsideTheMasks) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    // Writer and reader of a row belong to the same form, so the text expected from one is also
    // the input of the other.
    std::string (*writer)(int32_t, double);
    double (*reader)(const std::string&);
    int32_t axis;
    double value;
    std::string text;
    // False means the dashes must make the reader throw; true means it must return exactly the
    // row's value. For 2^63 - 1024 = 9223372036854774784 the text shows 18 significant digits and
    // a final 0. It still reads back, because doubles there are 1024 apart and a difference of 4
    // rounds to the same one.
    bool readable;
  } cases[] = {
      {"NaN latitude", FormatDD, ParseDD, 1, nan, "--.-----" + kDeg + " N", false},
      {"minus infinity", FormatDD, ParseDD, 2, -inf, "---.-----" + kDeg + " W", false},
      {"2^63 has no whole degrees", FormatDD, ParseDD, 1, -0x1p63, "--.-----" + kDeg + " S", false},
      {"infinity", FormatDMM, ParseDMM, 1, inf, "--" + kDeg + " --.-----' N", false},
      {"whole degrees fit no 64-bit integer", FormatDMM, ParseDMM, 2, 1e19, "---" + kDeg + " --.-----' E",
       false},
      {"huge and negative", FormatDMS, ParseDMS, 1, -1e300, "--" + kDeg + " --' --.---\" S", false},
      {"NaN with its sign bit set", FormatDMS, ParseDMS, 2, -nan, "---" + kDeg + " --' --.---\" E", false},
      {"latitude beyond the mask widens", FormatDD, ParseDD, 1, 123.4, "123.40000" + kDeg + " N", true},
      {"longitude beyond the mask widens", FormatDMS, ParseDMS, 2, -1000, "1000" + kDeg + " 00' 00.000\" W",
       true},
      {"the largest whole degrees below 2^63", FormatDD, ParseDD, 1, 0x1p63 - 1024,
       "9223372036854774780.00000" + kDeg + " N", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string written;
    try {
      written = c.writer(c.axis, c.value);
    } catch (const std::exception& e) {
      // An unexpected exception is turned into a failure of this row, so the remaining rows still
      // run.
      ADD_FAILURE() << "threw " << e.what();
      continue;
    }
    EXPECT_EQ(written, c.text);
    if (c.readable) {
      // The reader gets the expected text, not what the writer produced, so a wrong writer does
      // not blur the reader's result.
      EXPECT_EQ(c.reader(c.text), c.value);
    } else {
      EXPECT_THROW(c.reader(c.text), EConvertError);
    }
  }
}

TEST(TextForms, ReadersGiveTheWrittenValueBack) {
  for (const FormRow& row : kForms) {
    if (!row.readsBack) continue;
    SCOPED_TRACE(row.name);
    // Equality is exact. For -33.9 the DMS text means 33 + 53/60 + 60/3600, and the sum has to
    // land on the very double nearest 33.9 before the sign is applied.
    EXPECT_EQ(ParseDD(row.dd), row.value);
    EXPECT_EQ(ParseDMM(row.dmm), row.value);
    EXPECT_EQ(ParseDMS(row.dms), row.value);
  }
}

TEST(TextForms, ReadersOfTextsThatShowMoreThanTheValue) {
  // 5.99999999 is written as 6 in all three forms.
  EXPECT_EQ(ParseDD("06.00000" + kDeg + " N"), 6.0);
  EXPECT_EQ(ParseDMM("05" + kDeg + " 60.00000' N"), 6.0);
  // A field of 60 is accepted and carried by the arithmetic: 5 + 59/60 + 60/3600 = 6.
  EXPECT_EQ(ParseDMS("05" + kDeg + " 59' 60.000\" N"), 6.0);
  EXPECT_EQ(ParseDD("90.00000" + kDeg + " N"), 90.0);
  EXPECT_EQ(ParseDMM("89" + kDeg + " 59.99994' N"), 89.999999);
  // The seconds fall 0.004 short of a full minute, and 0.004 / 3600 is about 1.11e-6 degree below
  // 90.
  EXPECT_EQ(ParseDMS("89" + kDeg + " 59' 59.996\" N"), 89.999998888888882);

  const double negativeZero = ParseDD("00.00000" + kDeg + " S");
  EXPECT_EQ(negativeZero, 0.0);
  // -0.0 compares equal to 0.0, so only signbit shows that the S was applied. Writing the value
  // again gives N, so this text does not survive a round trip.
  EXPECT_TRUE(std::signbit(negativeZero));
  EXPECT_EQ(FormatDD(1, negativeZero), "00.00000" + kDeg + " N");

  EXPECT_EQ(ParseDMM("05" + kDeg + " 30.00000' S"), -5.5);
  EXPECT_EQ(ParseDMM("05" + kDeg + " 30.00000' N"), 5.5);
  EXPECT_EQ(ParseDMM("018" + kDeg + " 24.00000 E'"), 18.4);  // the designed longitude mask
  EXPECT_EQ(ParseDD("33.90000" + kDeg + " SW"), -33.9);      // negative once
}

// The messages quote the piece handed to the number conversion, which exposes how it was prepared.
// A degree sign, quote mark, blank or capital hemisphere letter after the digits has become a 0,
// harmless behind a decimal point: 05,50000 followed by three such characters ends in three more
// zeros. Only the first S or W is replaced, so a second one stays and fails. A missing separator
// leaves the piece before it empty.
TEST(TextForms, ReadersRefuseWhatIsNoNumber) {
  struct Case {
    const char* name;
    double (*reader)(const std::string&);
    std::string text;
    std::string message;
  } cases[] = {
      {"never-typed DMM latitude box", ParseDMM, "  " + kDeg + "   .     '  ",
       "'  ' is not a valid floating point value"},
      {"DMM without a degree sign", ParseDMM, "05 30.00000' N", "'' is not a valid floating point value"},
      {"DMS without an apostrophe", ParseDMS, "05" + kDeg + " 30 00.000\" N",
       "'' is not a valid floating point value"},
      {"lower-case hemisphere letter", ParseDD, "05.50000" + kDeg + " n",
       "'05.5000000n' is not a valid floating point value"},
      {"a second S in the minutes", ParseDMM, "05" + kDeg + " 30.00000' SS",
       "'30.00000000S' is not a valid floating point value"},
      {"a second W in the seconds", ParseDMS, "05" + kDeg + " 30' 00.000\" WW",
       "'00.000000W' is not a valid floating point value"},
      {"empty text", ParseDD, "", "'' is not a valid floating point value"},
      {"a comma is no decimal separator", ParseDD, "05,50000" + kDeg + " N",
       "'05,50000000' is not a valid floating point value"},
      {"two full stops", ParseDMM, "05" + kDeg + " 30.00.000' N",
       "'30.00.000000' is not a valid floating point value"},
      {"out of range", ParseDD, "1e99999", "'1e99999' is not a valid floating point value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // The call stands in a try block rather than EXPECT_THROW because the message is compared
      // too. Another exception type is not caught here, and googletest reports it as a failure.
      c.reader(c.text);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(TextForms, NumbersWithSignsAndExponents) {
  // The sign belongs to the degrees piece alone, so the minutes are added to it: -5 + 30/60 =
  // -4.5, not -5.5.
  EXPECT_EQ(ParseDMM(" -5" + kDeg + " 30.00000' N"), -4.5);  // a signed degrees piece
  EXPECT_EQ(ParseDMM("5" + kDeg + "30"), 5.5);
  EXPECT_EQ(ParseDD("  .     " + kDeg + "  "), 0.0);  // blanks read as zeros in DD
  EXPECT_EQ(ParseDMS("1e1" + kDeg + " 0' 0\""), 10.0);
}

TEST(TextForms, IgnoreTheCLocale) {
  LocaleGuard german;
  // German uses a comma as decimal separator, so printf or strtod would write 33,90000 or stop
  // reading at the point. Without that locale the checks below would pass and prove nothing, so
  // its absence fails the test instead of skipping it.
  ASSERT_TRUE(german.active()) << "no German locale; ./test.sh generates de_DE.UTF-8";
  EXPECT_EQ(FormatDD(1, -33.9), "33.90000" + kDeg + " S");
  EXPECT_EQ(FormatDMS(2, 18.4), "018" + kDeg + " 23' 60.000\" E");
  EXPECT_EQ(ParseDD("33.90000" + kDeg + " S"), -33.9);
  EXPECT_EQ(ParseDMM("018" + kDeg + " 24.00000' E"), 18.4);
}

}  // namespace
}  // namespace vanemark
