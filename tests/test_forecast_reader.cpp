// The forecast reader on real forecasts from Debian's packages and on
// synthetic fields made with ecCodes' tools (tests/forecast_files.sh), its
// points and components checked against independent readers: GDAL's GRIB
// driver (tests/forecast_reference.py), which turns grid-relative
// components with the projection's own axes found by OSR, and ecCodes'
// grib_get_data for the reduced grids GDAL cannot open.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "field/forecast.h"
#include "support/fixtures.h"

namespace {

const std::string kFolder = VANEMARK_FORECAST_FILES;

std::string File(const std::string& name) { return kFolder + "/" + name; }

// Runs COMMAND through the shell and gives its standard output; a failed
// command fails the test.
std::string Output(const std::string& command) {
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "cannot start " << command;
    return "";
  }
  std::string out;
  char buf[65536];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  const int status = pclose(pipe);
  EXPECT_EQ(status, 0) << command;
  return out;
}

class ForecastFiles : public ::testing::Environment {
 public:
  void SetUp() override { Output("bash " VANEMARK_SOURCE_DIR "/tests/forecast_files.sh '" + kFolder + "'"); }
};
const auto* const kFiles = ::testing::AddGlobalTestEnvironment(new ForecastFiles);

std::unique_ptr<tForecastReader> Open(const std::string& name) { return OpenForecast(File(name)); }

std::size_t Find(const tForecastReader& reader, const std::string& shortName, const std::string& level,
                 std::int64_t validTime) {
  for (const tForecastMessage& m : reader.Messages())
    if (m.ShortName == shortName && m.Level == level && m.ValidTime == validTime) return m.Index;
  ADD_FAILURE() << "no " << shortName << " at " << level << " valid " << validTime;
  return 0;
}

struct tPoint {
  double Lat = 0, Lon = 0, U = 0, V = 0, East = 0, North = 0;
};

// One point a line, as forecast_reference.py and grib_get_data print them:
// the first COLUMNS numbers of each line ("nan" for a missing value).
std::vector<tPoint> ReadPoints(const std::string& text, int columns, bool skipHeader) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  std::vector<tPoint> points;
  std::string line;
  if (skipHeader) std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream row(line);
    row.imbue(std::locale::classic());
    std::string words[6];
    double v[6] = {};
    for (int i = 0; i < columns; ++i) {
      row >> words[i];
      v[i] = words[i] == "nan" ? std::numeric_limits<double>::quiet_NaN() : std::stod(words[i]);
    }
    points.push_back({v[0], v[1], v[2], v[3], v[4], v[5]});
  }
  return points;
}

std::vector<tPoint> GdalPoints(const std::string& name, const std::string& u, const std::string& v,
                               const std::string& level, std::int64_t validTime, const std::string& axes,
                               int step) {
  return ReadPoints(Output("/usr/bin/python3 " VANEMARK_SOURCE_DIR "/tests/forecast_reference.py '" +
                           File(name) + "' " + u + " " + v + " " + level + " " + std::to_string(validTime) +
                           " " + axes + " " + std::to_string(step) + " 2>/dev/null"),
                    6, false);
}

// The field's point nearest to LAT, LON, and how far it is in degrees of
// arc (approximately).
std::size_t Nearest(const tVectorField& f, double lat, double lon, double& distance) {
  std::size_t best = 0;
  distance = 1e9;
  const double c = std::cos(lat * M_PI / 180);
  for (std::size_t i = 0; i < f.Lat.size(); ++i) {
    const double dlon = std::remainder(f.Lon[i] - lon, 360.0) * c, dlat = f.Lat[i] - lat;
    const double d = std::hypot(dlon, dlat);
    if (d < distance) {
      distance = d;
      best = i;
    }
  }
  return best;
}

// Valid times as GDAL gives them (GRIB_VALID_TIME).
constexpr std::int64_t kEtaTime = 1102593600;        // 2004-12-09 12:00 UTC
constexpr std::int64_t kDataUvTime = 1557316800;     // 2019-05-08 12:00 UTC
constexpr std::int64_t kGfsTime = 1295092800;        // 2011-01-15 12:00 UTC
constexpr std::int64_t kTiggeTime = 1178755200;      // 2007-05-10 00:00 UTC
constexpr std::int64_t kCmcTime = 1274702400;        // 2010-05-24 12:00 UTC
constexpr std::int64_t kSyntheticTime = 1174651200;  // 2007-03-23 12:00 UTC, ecCodes' samples

TEST(ForecastReader, ListsEveryMessageOfRealFilesFromTheirHeaders) {
  struct Case {
    const char* file;
    std::size_t count;
    std::size_t index;
    tForecastMessage want;
  } cases[] = {
      {"data_uv.grib", 16, 0, {0, "u", "U component of wind", "500hPa", kDataUvTime, "regular_ll", 2664}},
      {"data_uv.grib",
       16,
       15,
       {15, "v", "V component of wind", "1000hPa", kDataUvTime + 18 * 3600, "regular_ll", 2664}},
      {"eta.grb", 181, 0, {0, "mslet", "MSLP (Eta model reduction)", "msl", kEtaTime, "lambert", 6045}},
      {"eta.grb", 181, 7, {7, "sp", "Surface pressure", "surface", kEtaTime, "lambert", 6045}},
      // The second field of a message that holds two.
      {"eta.grb", 181, 12, {12, "10v", "10 metre V wind component", "10m", kEtaTime, "lambert", 6045}},
      {"eta.grb",
       181,
       179,
       {179, "r", "Relative humidity", "pressureFromGroundLayer 12000", kEtaTime, "lambert", 6045}},
      {"ecmwf_tigge.grb",
       25,
       0,
       {0, "10u", "10 metre U wind component", "10m", kTiggeTime, "reduced_gg", 213988}},
      {"gfs.t12z.pgrbf120.2p5deg.grib2",
       343,
       3,
       {3, "u", "U component of wind", "10hPa", kGfsTime, "regular_ll", 10512}},
      // Wind speed alone: listed as any other message.
      {"CMC_reg_WIND_ISBL_300_ps60km_2010052400_P012.grib",
       1,
       0,
       {0, "ws", "Wind speed", "300hPa", kCmcTime, "polar_stereographic", 12825}},
  };
  // A failed ASSERT ends its case alone.
  const auto check = [&](const Case& c) {
    SCOPED_TRACE(std::string(c.file) + " message " + std::to_string(c.index));
    auto reader = Open(c.file);
    const auto& messages = reader->Messages();
    ASSERT_EQ(messages.size(), c.count);
    const tForecastMessage& m = messages[c.index];
    EXPECT_EQ(m.Index, c.want.Index);
    EXPECT_EQ(m.ShortName, c.want.ShortName);
    EXPECT_EQ(m.Name, c.want.Name);
    EXPECT_EQ(m.Level, c.want.Level);
    EXPECT_EQ(m.ValidTime, c.want.ValidTime);
    EXPECT_EQ(m.Grid, c.want.Grid);
    EXPECT_EQ(m.Points, c.want.Points);
  };
  for (const Case& c : cases) check(c);
}

// Regular latitude/longitude grids, components east and north: every
// point's position and both components as GDAL reads them.
TEST(ForecastReader, ReadsRegularGridsAsGdalDoes) {
  struct Case {
    const char* file;
    const char *u, *v, *level;
    std::int64_t time;
    const char *gdalLevel, *gdalU, *gdalV;
    std::size_t ni, nj;
  } cases[] = {
      {"data_uv.grib", "u", "v", "500hPa", kDataUvTime + 6 * 3600, "500-ISBL", "U", "V", 72, 37},
      {"gfs.t12z.pgrbf120.2p5deg.grib2", "10u", "10v", "10m", kGfsTime, "10-HTGL", "UGRD", "VGRD", 144, 73},
      {"gfs.t12z.pgrbf120.2p5deg.grib2", "u", "v", "250hPa", kGfsTime, "25000-ISBL", "UGRD", "VGRD", 144, 73},
  };
  // A failed ASSERT ends its case alone.
  const auto check = [&](const Case& c) {
    SCOPED_TRACE(std::string(c.file) + " " + c.u + " " + c.level);
    auto reader = Open(c.file);
    const tVectorField f =
        reader->ReadPair(Find(*reader, c.u, c.level, c.time), Find(*reader, c.v, c.level, c.time));
    EXPECT_EQ(f.Source, File(c.file));
    EXPECT_EQ(f.UName, c.u);
    EXPECT_EQ(f.VName, c.v);
    EXPECT_EQ(f.Level, c.level);
    EXPECT_EQ(f.ValidTime, c.time);
    EXPECT_EQ(f.Grid, "regular_ll");
    EXPECT_EQ(f.Ni, c.ni);
    EXPECT_EQ(f.Nj, c.nj);
    const auto want = GdalPoints(c.file, c.gdalU, c.gdalV, c.gdalLevel, c.time, "earth", 1);
    ASSERT_EQ(want.size(), f.Lat.size());
    for (const tPoint& p : want) {
      double distance;
      const std::size_t i = Nearest(f, p.Lat, p.Lon, distance);
      ASSERT_LT(distance, 1e-6) << p.Lat << " " << p.Lon;
      ASSERT_GE(f.Lon[i], -180);
      ASSERT_LE(f.Lon[i], 180);
      // GDAL unpacks to single precision.
      ASSERT_NEAR(f.East[i], p.East, 1e-4) << p.Lat << " " << p.Lon;
      ASSERT_NEAR(f.North[i], p.North, 1e-4) << p.Lat << " " << p.Lon;
    }
  };
  for (const Case& c : cases) check(c);
}

// Reduced grids, which GDAL cannot open: every point as grib_get_data
// prints it, in the file's order; a bitmap's missing points are NaN.
TEST(ForecastReader, ReadsReducedGridsAsGribGetDataDoes) {
  struct Case {
    const char* file;
    const char *u, *v;
    std::string level;
    std::int64_t time;
    const char* grid;
    bool someMissing;
  } cases[] = {
      {"ecmwf_tigge.grb", "10u", "10v", "10m", kTiggeTime, "reduced_gg", false},
      // Wave height on the sea alone, as both components: the land's
      // points are missing.
      {"reduced_latlon_surface.grib2", "swh", "swh", "msl", 1202299200, "reduced_ll", true},
  };
  // A failed ASSERT ends its case alone.
  const auto check = [&](const Case& c) {
    SCOPED_TRACE(c.file);
    auto reader = Open(c.file);
    const std::size_t ui = Find(*reader, c.u, c.level, c.time), vi = Find(*reader, c.v, c.level, c.time);
    const tVectorField f = reader->ReadPair(ui, vi);
    EXPECT_EQ(f.Grid, c.grid);
    EXPECT_EQ(f.Ni, 0u);
    EXPECT_EQ(f.Nj, 0u);
    const auto data = [&](std::size_t index) {
      return ReadPoints(Output("grib_get_data -m nan -F %.9g -w count=" + std::to_string(index + 1) + " '" +
                               File(c.file) + "'"),
                        3, true);
    };
    const auto u = data(ui), v = data(vi);
    ASSERT_EQ(u.size(), f.Lat.size());
    ASSERT_EQ(v.size(), f.Lat.size());
    std::size_t missing = 0;
    for (std::size_t i = 0; i < u.size(); ++i) {
      // grib_get_data prints positions to 0.001 degrees, longitudes 0..360.
      ASSERT_NEAR(f.Lat[i], u[i].Lat, 0.0006) << i;
      ASSERT_NEAR(std::remainder(f.Lon[i] - u[i].Lon, 360.0), 0, 0.0006) << i;
      ASSERT_GE(f.Lon[i], -180);
      ASSERT_LE(f.Lon[i], 180);
      if (std::isnan(u[i].U)) {
        ASSERT_TRUE(std::isnan(f.East[i]) && std::isnan(f.North[i])) << i;
        ++missing;
        continue;
      }
      ASSERT_NEAR(f.East[i], u[i].U, 1e-6 * std::fabs(u[i].U) + 1e-9) << i;
      ASSERT_NEAR(f.North[i], v[i].U, 1e-6 * std::fabs(v[i].U) + 1e-9) << i;
    }
    EXPECT_EQ(missing > 0, c.someMissing) << missing;
  };
  for (const Case& c : cases) check(c);
}

// Components along the grid's axes, turned to true east and north,
// against GDAL's components turned with the axes that OSR's projection
// gives at each point: a real tangent Lambert grid, a secant one (a
// formula for the tangent cone alone is off by degrees there), polar
// stereographic grids about either pole and a rotated latitude/longitude
// grid.
TEST(ForecastReader, TurnsGridRelativeComponentsToTrueNorth) {
  struct Case {
    const char* file;
    const char *u, *v, *level, *gdalLevel;
    std::int64_t time;
    const char* grid;
    std::size_t ni, nj;
    int step;
  } cases[] = {
      {"eta.grb", "10u", "10v", "10m", "10-HTGL", kEtaTime, "lambert", 93, 65, 1},
      {"secant_lambert.grb", "10u", "10v", "10m", "10-HTGL", kEtaTime, "lambert", 93, 65, 1},
      {"polar_north.grb", "u", "v", "500hPa", "50000-ISBL", kSyntheticTime, "polar_stereographic", 16, 31, 1},
      {"polar_south.grb", "u", "v", "500hPa", "50000-ISBL", kSyntheticTime, "polar_stereographic", 16, 31, 1},
      {"rotated.grb", "u", "v", "500hPa", "50000-ISBL", kSyntheticTime, "rotated_ll", 16, 31, 1},
  };
  // A failed ASSERT ends its case alone.
  const auto check = [&](const Case& c) {
    SCOPED_TRACE(c.file);
    auto reader = Open(c.file);
    const tVectorField f =
        reader->ReadPair(Find(*reader, c.u, c.level, c.time), Find(*reader, c.v, c.level, c.time));
    EXPECT_EQ(f.Grid, c.grid);
    EXPECT_EQ(f.Ni, c.ni);
    EXPECT_EQ(f.Nj, c.nj);
    const auto want = GdalPoints(c.file, "UGRD", "VGRD", c.gdalLevel, c.time, "grid", c.step);
    ASSERT_EQ(want.size(), f.Lat.size());
    double turned = 0;
    for (const tPoint& p : want) {
      double distance;
      const std::size_t i = Nearest(f, p.Lat, p.Lon, distance);
      ASSERT_LT(distance, 1e-4) << p.Lat << " " << p.Lon;
      // The speed is kept; the direction agrees within 0.001 m/s, about
      // 0.005 degrees at these speeds.
      ASSERT_NEAR(std::hypot(f.East[i], f.North[i]), std::hypot(p.U, p.V), 1e-4) << p.Lat << " " << p.Lon;
      // At a pole east and north point nowhere in particular.
      if (90 - std::fabs(p.Lat) < 1e-6) continue;
      ASSERT_NEAR(f.East[i], p.East, 0.001) << p.Lat << " " << p.Lon;
      ASSERT_NEAR(f.North[i], p.North, 0.001) << p.Lat << " " << p.Lon;
      turned = std::max(turned, std::hypot(p.East - p.U, p.North - p.V));
    }
    // The grid's axes are far enough from east and north somewhere that an
    // unturned field would fail.
    EXPECT_GT(turned, 1.0);
  };
  for (const Case& c : cases) check(c);
}

TEST(ForecastReader, RefusesWhatIsNoForecastNamingTheFile) {
  EXPECT_THROW_MSG(Open("not_grib.csv"), EForecastError,
                   File("not_grib.csv") + " is not a GRIB file: it holds no GRIB message");
  EXPECT_THROW_MSG(Open("eta_cut.grb"), EForecastError,
                   File("eta_cut.grb") + " is cut short: message 107 ends before its last byte");
  EXPECT_THROW_MSG(Open("no_such.grb"), EForecastError,
                   "cannot read " + File("no_such.grb") + ": No such file or directory");
  EXPECT_THROW_MSG(Open("root"), EForecastError, "cannot read " + File("root") + ": Is a directory");
}

TEST(ForecastReader, RefusesPairsThatAreNoVectorField) {
  auto uv = Open("data_uv.grib");
  const std::string data = File("data_uv.grib");
  EXPECT_THROW_MSG(uv->ReadPair(0, 3), EForecastError,
                   data + ": u (message 1) and v (message 4) are not on the same level (500hPa, 1000hPa)");
  EXPECT_THROW_MSG(
      uv->ReadPair(0, 5), EForecastError,
      data +
          ": u (message 1) and v (message 6) are not valid at the same time (2019-05-08 12:00 UTC, "
          "2019-05-08 18:00 UTC)");
  EXPECT_THROW_MSG(uv->ReadPair(0, 16), EForecastError, data + " has no message 17: it holds 16");
  auto mixed = Open("mixed_grids.grb");
  EXPECT_THROW_MSG(
      mixed->ReadPair(0, 1), EForecastError,
      File("mixed_grids.grb") +
          ": u (message 1) and 10v (message 2) are not on the same grid (polar_stereographic 496 16 31, "
          "lambert 6045 93 65)");
}

}  // namespace
