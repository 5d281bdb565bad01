#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <GeographicLib/MGRS.hpp>
#include <GeographicLib/UTMUPS.hpp>
#include <cmath>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "arrow/formats.h"
#include "cli/csv.h"
#include "cli/position.h"
#include "cli/track_tool.h"
#include "support/fixtures.h"

namespace vanemark {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Positions

// Where GeographicLib's own MGRS and UTM classes put a grid reference.
tPosition FromGrid(int zone, bool north, double easting, double northing) {
  double lat = 0, lon = 0;
  GeographicLib::UTMUPS::Reverse(zone, north, easting, northing, lat, lon);
  return {lat, lon};
}
tPosition FromMgrs(const std::string& mgrs) {
  int zone = 0, prec = 0;
  bool north = false;
  double x = 0, y = 0;
  GeographicLib::MGRS::Reverse(mgrs, zone, north, x, y, prec, true);
  return FromGrid(zone, north, x, y);
}

// As the readers give it: doubles.
constexpr tPosition kCapePoint{-33.9, 18.4};

TEST(ParsePosition, EveryForm) {
  struct Case {
    std::string text;
    tPosition expected;
  } cases[] = {
      // The window's three forms, with the degree sign as UTF-8 and as 0xB0.
      {"33.90000\u00B0 S 018.40000\u00B0 E", kCapePoint},
      {"33.90000\xB0 S 018.40000\xB0 E", kCapePoint},
      {"33\u00B0 54.00000' S 018\u00B0 24.00000' E", kCapePoint},
      {"33\u00B0 54' 00.000\" S 018\u00B0 24' 00.000\" E", kCapePoint},
      {"33\u00B0 54' 00.000\" S, 018\u00B0 24' 00.000\" E", kCapePoint},
      {"33\u00B0 53' 60.000\" S 018\u00B0 24' 00.000\" E", kCapePoint},  // 60 seconds: the window's reader
      // Decimal degrees and their separators.
      {"-33.9 18.4", kCapePoint},
      {"-33.9, 18.4", kCapePoint},
      {"-33.9,18.4", kCapePoint},
      {"-33.9;18.4", kCapePoint},
      {"  +45 -122.5\t", {45, -122.5L}},
      // Decimal commas, where nothing else can be meant.
      {"-33,9 18,4", kCapePoint},
      {"-33,9; 18,4", kCapePoint},
      {"33 54,0S 18 24,0E", kCapePoint},
      {"-33,18", {-33, 18}},
      // Hemisphere letters before or after, in either order.
      {"33.9S 18.4E", kCapePoint},
      {"S33.9 E18.4", kCapePoint},
      {"18.4E 33.9S", kCapePoint},
      {"33.9s 18.4e", kCapePoint},
      {"-33.9 18.4E", kCapePoint},
      // Degrees and minutes, or seconds, given apart or with their signs.
      {"33 54.0S 18 24.0E", kCapePoint},
      {"33 54 0 S 18 24 0 E", kCapePoint},
      {"S 33 54 E 18 24", kCapePoint},
      {"-33 54 18 24", kCapePoint},
      {"33\u00B054'S 18\u00B024'E", kCapePoint},
      {"33\u00B054\u2032S 18\u00B024\u2032E", kCapePoint},
      {"33d54.0'S 18d24.0'E", kCapePoint},
      {"33\u00A054.0S\u00A018\u00A024.0E", kCapePoint},  // no-break spaces
      // Grid references.
      {"34HBH5958345888", FromMgrs("34HBH5958345888")},
      {"34H BH 59583 45888", FromMgrs("34HBH5958345888")},
      {"34hbh5958345888", FromMgrs("34HBH5958345888")},
      {"34s 259583 6245888", FromGrid(34, false, 259583, 6245888)},
      {"34H 259583 6245888", FromGrid(34, false, 259583, 6245888)},
      {"38T 339188 3701405", FromGrid(38, true, 339188, 3701405)},
      {"259583 6245888 34s", FromGrid(34, false, 259583, 6245888)},
      {"n 2000000 2000000", {90, 0}},
  };
  for (const Case& c : cases) {
    try {
      const tPosition p = ParsePosition(c.text);
      EXPECT_NEAR(static_cast<double>(p.Lat), static_cast<double>(c.expected.Lat), 1e-9) << c.text;
      if (std::fabs(c.expected.Lat) < 90) {
        EXPECT_NEAR(static_cast<double>(p.Lon), static_cast<double>(c.expected.Lon), 1e-9) << c.text;
      }
    } catch (const EInputError& e) {
      ADD_FAILURE() << c.text << ": " << e.what();
    }
  }
}

// Grid references published with the positions they name: the
// Washington Monument in the US National Grid's own example, and
// GeographicLib's documented examples for the Ar Ramadi bridge.
TEST(ParsePosition, PublishedGridReferences) {
  struct Case {
    const char* grid;
    const char* position;  // as published
    double tolerance;      // degrees: the precision of the published pair
  } cases[] = {
      {"18S UJ 23487 06483", "38 53 22.1N 77 02 06.9W", 1e-4},
      {"38SLC391014", "33.44 43.27", 1e-3},
      {"38SLC3918701405", "38n 339188 3701405", 1e-5},  // 1 m: the square's centre
      {"38SMB4484", "38n 444500 3684500", 1e-9},
      {"38SMB", "38n 450000 3650000", 1e-9},
  };
  for (const Case& c : cases) {
    const tPosition grid = ParsePosition(c.grid);
    const tPosition published = ParsePosition(c.position);
    EXPECT_NEAR(static_cast<double>(grid.Lat), static_cast<double>(published.Lat), c.tolerance) << c.grid;
    EXPECT_NEAR(static_cast<double>(grid.Lon), static_cast<double>(published.Lon), c.tolerance) << c.grid;
  }
}

TEST(ParsePosition, WrongTextsSayWhatIsWrong) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"", "no position given"},
      {"-33.9", "\"-33.9\" is one number: a position needs a latitude and a longitude"},
      {"33.9X 18.4", "Illegal character X in DMS string 33.9X"},
      {"33.90000x S 018.40000\u00B0 E", "Illegal character x in DMS string 33.90000x"},  // no window form
      {"33.9S 18.4S", "Both 33.9S and 18.4S interpreted as latitudes"},
      {"91 18.4", "Latitude 91d not in [-90d, 90d]"},
      {"-33.9 181", "Longitude 181d not in [-180d, 180d]"},
      {"1 2 3 4 5", "\"1 2 3 4 5\" has 5 parts: give a latitude and a longitude"},
      {"-33.9,,18.4", "\"-33.9,,18.4\" has an empty part"},
      {"33:60S 18E", "Minutes 60 not in range [0, 60)"},
      {"34HBH595834588", "Not an even number of digits in 595834588"},
      {"35Z 259583 6245888", "Illegal hemisphere z in 35Z, specify north or south"},
      {"99.00000\u00B0 N 018.40000\u00B0 E", "The arrow's tip latitude must lie between -90 and 90 degrees"},
      {"33\u00B0 54.00000' S 218\u00B0 24.00000' E",
       "The arrow's tip longitude must lie between -180 and 180 degrees"},
  };
  for (const Case& c : cases) {
    try {
      ParsePosition(c.text);
      ADD_FAILURE() << c.text << ": no error";
    } catch (const EInputError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.text;
    }
  }
}

TEST(ParseLatitudeLongitude, OneCoordinate) {
  struct Case {
    const char* text;
    bool latitude;
    double value;
    const char* message;  // or null
  } cases[] = {
      {"33 54.0S", true, -33.9, nullptr},
      {"-33,9", true, -33.9, nullptr},
      {"S33\u00B054'", true, -33.9, nullptr},
      {"33\u00B0 54.00000' S", true, -33.9, nullptr},
      {"018\u00B0 24' 00.000\" E", false, 18.4, nullptr},
      {"W 122 30", false, -122.5, nullptr},
      {"179.5", false, 179.5, nullptr},
      {"18.4E", true, 0, "18.4E is a longitude, not a latitude"},
      {"33.9S", false, 0, "33.9S is a latitude, not a longitude"},
      {"90.5", true, 0, "Latitude 90.5d not in [-90d, 90d]"},
      {"-181", false, 0, "Longitude -181d not in [-180d, 180d]"},
      {" ", true, 0, "no latitude given"},
  };
  for (const Case& c : cases) {
    try {
      const long double value = c.latitude ? ParseLatitude(c.text) : ParseLongitude(c.text);
      EXPECT_EQ(c.message, nullptr) << c.text << ": no error";
      EXPECT_NEAR(static_cast<double>(value), c.value, 1e-12) << c.text;
    } catch (const EInputError& e) {
      ASSERT_NE(c.message, nullptr) << c.text << ": " << e.what();
      EXPECT_STREQ(e.what(), c.message) << c.text;
    }
  }
}

TEST(ParseHeading, Degrees) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"45", 45},       {"45.5", 45.5},        {"45,5", 45.5},
               {"45\u00B0", 45}, {"45\u00B030'", 45.5}, {"-45", -45}};
  for (const Case& c : cases)
    EXPECT_NEAR(static_cast<double>(ParseHeading(c.text)), c.value, 1e-12) << c.text;
  try {
    ParseHeading("4o");
    ADD_FAILURE() << "no error";
  } catch (const EInputError& e) {
    EXPECT_STREQ(e.what(), "\"4o\" is not a number of degrees: Illegal character o in DMS string 4o");
  }
}

TEST(ParseLength, NumberAndUnit) {
  struct Case {
    const char* text;
    double metres;
    const char* message;  // or null
  } cases[] = {
      {"800", 800, nullptr},
      {"800 m", 800, nullptr},
      {"2nm", 3704, nullptr},
      {"2 NM", 3704, nullptr},
      {"1,5 km", 1500, nullptr},
      {"1mi", 1609.344, nullptr},
      {"1000 ft", 304.8, nullptr},
      {"1000km", 1000000, nullptr},
      {"2 yd", 0, "unit \"yd\" is not one of m, km, nm, mi, ft"},
      {"km", 0, "\"km\" is not a length: it has no number"},
      {"0", 0, "\"0\" is too short: a length must be more than 0"},
      {"-5m", 0, "\"-5m\" is too short: a length must be more than 0"},
      {"1001km", 0, "\"1001km\" is too long: at most 1000 km"},
  };
  for (const Case& c : cases) {
    try {
      const double metres = static_cast<double>(ParseLength(c.text));
      EXPECT_EQ(c.message, nullptr) << c.text << ": no error";
      EXPECT_NEAR(metres, c.metres, 1e-9) << c.text;
    } catch (const EInputError& e) {
      ASSERT_NE(c.message, nullptr) << c.text << ": " << e.what();
      EXPECT_STREQ(e.what(), c.message) << c.text;
    }
  }
}

// ---------------------------------------------------------------------------
// Tables

std::FILE* FileOf(const std::string& bytes) {
  std::FILE* file = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  return file;
}

TEST(TCsvReader, RecordsAsSpreadsheetsWriteThem) {
  struct Case {
    const char* name;
    std::string input;
    std::vector<std::vector<std::string>> records;
    std::vector<long> lines;
  } cases[] = {
      {"commas, CR LF", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
      {"quotes hold separators, quotes and line breaks",
       "a,b\n\"x,y\",\"say \"\"hi\"\"\nthere\"\n3,4",
       {{"a", "b"}, {"x,y", "say \"hi\"\nthere"}, {"3", "4"}},
       {1, 2, 4}},
      {"semicolons where the first line has more of them",
       "lat;lon\n-33,9;18,4\n",
       {{"lat", "lon"}, {"-33,9", "18,4"}},
       {1, 2}},
      {"tabs", "a\tb\n1\t2", {{"a", "b"}, {"1", "2"}}, {1, 2}},
      {"a byte order mark is skipped, empty lines too",
       "\xEF\xBB\xBF"
       "a,b\n\n\r\n1,\n",
       {{"a", "b"}, {"1", ""}},
       {1, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::FILE* file = FileOf(c.input);
    TCsvReader reader(file);
    std::vector<std::string> fields;
    for (size_t i = 0; i < c.records.size(); ++i) {
      ASSERT_TRUE(reader.Next(fields)) << "record " << i;
      EXPECT_EQ(fields, c.records[i]) << "record " << i;
      EXPECT_EQ(reader.Line(), c.lines[i]) << "record " << i;
    }
    EXPECT_FALSE(reader.Next(fields));
    std::fclose(file);
  }
  std::FILE* file = FileOf("a\n\"open\n");
  TCsvReader reader(file);
  std::vector<std::string> fields;
  reader.Next(fields);
  EXPECT_THROW(reader.Next(fields), EInputError);
  std::fclose(file);
}

// ---------------------------------------------------------------------------
// The program, run in this process

class TrackTool : public TempFolderTest {
 protected:
  struct tResult {
    int status;
    std::string err, out;
  };

  tResult Run(std::vector<std::string> args, const std::string& input = "") {
    std::FILE* in = FileOf(input);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = RunTrackTool(args, {.in = in, .out = out, .err = err, .errIsTerminal = false});
    const auto text = [](std::FILE* file) {
      std::string bytes;
      std::rewind(file);
      char buf[4096];
      for (size_t n; (n = std::fread(buf, 1, sizeof buf, file)) > 0;) bytes.append(buf, n);
      std::fclose(file);
      return bytes;
    };
    std::fclose(in);
    return {status, text(err), text(out)};
  }

  std::string Path(const char* name) { return (dir_ / name).string(); }

  void WriteTable(const char* name, const std::string& rows) { WriteFileAtomically(dir_ / name, rows); }
};

// The README's example, and the same arrow given in other words: the file
// is the library's KML of that arrow, byte for byte.
TEST_F(TrackTool, OneArrow) {
  const tArrowFeature arrow{
      .Tip = kCapePoint, .Heading = 45, .Length = 3704, .Name = "Arrow pointing 45\u00B0"};
  const std::string expected = ArrowDocumentText(tTrackFormat::Kml, {}, arrow, {});
  struct Case {
    const char* name;
    std::vector<std::string> args;
  } cases[] = {
      {"the README's", {"--at", "33 54.0S 18 24.0E", "--heading", "45", "--length", "2nm", "-o", "@"}},
      {"= and abbreviations", {"--at=-33.9 18.4", "--head=45", "--len=3704", "--output=@"}},
      {"apart, and the wind's direction",
       {"--lat", "33 54.0S", "--lon", "18.4", "--heading", "225", "--from", "--length", "3.704km", "-o@"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.args;
    for (std::string& arg : args) arg = std::regex_replace(arg, std::regex("@"), Path("arrow.kml"));
    const tResult r = Run(args);
    EXPECT_EQ(r.status, kExitWritten) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ReadFile(dir_ / "arrow.kml"), expected);
  }
}

// An OziExplorer track file: the window's file for whole degrees and
// metres; decimals are rounded, and the user told so.
TEST_F(TrackTool, OziTrackFile) {
  const tResult r =
      Run({"--at", "-33.9 18.4", "--heading", "45.5", "--length", "1000.4", "-o", Path("arrow.plt")});
  EXPECT_EQ(r.status, kExitWritten);
  EXPECT_EQ(r.err,
            "vanemark-track: an OziExplorer track file takes whole degrees: heading 45.5 is written as 46\n");
  const std::string file = ReadFile(dir_ / "arrow.plt");
  const std::string window = ArrowTrackText({.Tip = kCapePoint,
                                             .Length = 1000,
                                             .Heading = 46,
                                             .Ellipsoid = 0,
                                             .FillStyle = 0,
                                             .Colour = 255,
                                             .Description = "Arrow pointing 46\xB0"},
                                            LocalNow);
  // All but the clock's fields of the point lines.
  const std::regex clock(",[ 0-9.]{13}, [^\r]*");
  EXPECT_EQ(std::regex_replace(file, clock, ""), std::regex_replace(window, clock, ""));
}

TEST_F(TrackTool, ExitStatusAndMessages) {
  const std::string out = Path("out.kml");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {"unknown option",
       {"--colour=red"},
       1,
       "vanemark-track: unrecognized option '--colour=red'\nTry 'vanemark-track --help' for more "
       "information.\n"},
      {"position not quoted",
       {"--at", "-33.9", "18.4"},
       1,
       "vanemark-track: unexpected argument '18.4'; a position with blanks goes in quotes: --at \"33 54.0S "
       "18 "
       "24.0E\"\nTry 'vanemark-track --help' for more information.\n"},
      {"missing heading",
       {"--at", "1 1", "--length", "1", "-o", out},
       1,
       "vanemark-track: missing --heading\nTry 'vanemark-track --help' for more information.\n"},
      {"ambiguous abbreviation",
       {"--l", "1"},
       1,
       "vanemark-track: option '--l' is ambiguous\nTry 'vanemark-track --help' for more information.\n"},
      {"bad position",
       {"--at", "33.9X 18.4", "--heading", "1", "--length", "1", "-o", out},
       1,
       "vanemark-track: --at: Illegal character X in DMS string 33.9X\n"},
      {"bad length",
       {"--at", "1 1", "--heading", "1", "--length", "2 yd", "-o", out},
       1,
       "vanemark-track: --length: unit \"yd\" is not one of m, km, nm, mi, ft\n"},
      {"under a metre for a track file",
       {"--at", "1 1", "--heading", "1", "--length", "0.3", "-o", Path("a.plt")},
       1,
       "vanemark-track: --length: \"0.3\" rounds to 0 m, and an OziExplorer track file takes whole metres\n"},
      {"folder missing",
       {"--at", "1 1", "--heading", "1", "--length", "1", "-o", Path("no/a.kml")},
       2,
       "vanemark-track: Cannot write file \"" + Path("no/a.kml") + "\": No such file or directory\n"},
  };
  for (const Case& c : cases) {
    const tResult r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_TRUE(fs::is_empty(dir_)) << c.name;
  }
  const tResult help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--at=", "--lat=", "--lon=", "--heading=", "--from", "--length=", "--name=",
                             "--output=", "--csv=", "--help", "--version", "Exit status"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
}

const char kTable[] =
    "name,position,heading,length\n"
    "Wind 1,33 54.0S 18 24.0E,45,2nm\n"
    "\"Wind, 2\",-34 18.5,90.5,1000\n"
    ",-33.5 18.25,180,500 m\n";

// The arrows of a table in one file: the same as the library's document of
// those arrows, whether the table comes from a file or standard input.
TEST_F(TrackTool, TableToOneFile) {
  TArrowDocument document(tTrackFormat::Kml, {}, {});
  std::string expected;
  document.Begin(expected);
  document.Add({.Tip = kCapePoint, .Heading = 45, .Length = 3704, .Name = "Wind 1"}, expected);
  document.Add({.Tip = {-34, 18.5L}, .Heading = 90.5L, .Length = 1000, .Name = "Wind, 2"}, expected);
  document.Add({.Tip = {-33.5L, 18.25L}, .Heading = 180, .Length = 500, .Name = "Arrow pointing 180\u00B0"},
               expected);
  document.End(expected);

  WriteTable("rows.csv", kTable);
  tResult r = Run({"--csv", Path("rows.csv"), "-o", Path("a.kml")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(dir_ / "a.kml"), expected);

  r = Run({"--csv", "-", "-o", Path("b.kml")}, kTable);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(dir_ / "b.kml"), expected);
}

// Columns the options stand in for, lat and lon apart, semicolons and
// decimal commas as spreadsheets set for them write.
TEST_F(TrackTool, OptionsStandInForColumns) {
  WriteTable("rows.csv", "Lat;Lon;Heading\n-33,9;18,4;225\n-34;18,5;\n");
  const tResult r = Run(
      {"--csv", Path("rows.csv"), "--heading", "0", "--from", "--length", "2nm", "-o", Path("a.geojson")});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string file = ReadFile(dir_ / "a.geojson");
  EXPECT_NE(file.find("\"tip_lat\":-33.9,\"tip_lon\":18.4,\"heading\":45,\"length\":3704"), std::string::npos)
      << file;
  EXPECT_NE(file.find("\"tip_lat\":-34,\"tip_lon\":18.5,\"heading\":180,\"length\":3704"), std::string::npos)
      << file;
}

// A bad row is reported as FILE:LINE: column NAME: what is wrong, and
// nothing is written: an earlier file stays as it was, and no temporary
// file is left.
TEST_F(TrackTool, BadRowsWriteNothing) {
  const std::string table = std::string(kTable) +
                            "Bad 1,33.9X 18.4,45,1\n"
                            "Bad 2,-33.9 18.4,north,1\n"
                            "\"Bad\n3\",-33.9 18.4,45,-1\n"
                            "Bad 4,-33.9 18.4,45,1,extra\n"
                            "Bad 5,99.00000\u00B0 N 018.40000\u00B0 E,45,1\n";
  WriteTable("rows.csv", table);
  WriteTable("a.geojson", "earlier");
  const tResult r = Run({"--csv", Path("rows.csv"), "-o", Path("a.geojson")});
  EXPECT_EQ(r.status, 1);
  const std::string csv = Path("rows.csv");
  EXPECT_EQ(r.err,
            "vanemark-track: " + csv + ":5: column position: Illegal character X in DMS string 33.9X\n" +
                "vanemark-track: " + csv +
                ":6: column heading: \"north\" is not a number of degrees: Illegal character o in DMS "
                "string orth\n" +
                "vanemark-track: " + csv +
                ":7: column length: \"-1\" is too short: a length must be more than 0\n" +
                "vanemark-track: " + csv + ":9: 5 fields, but the first row names 4 columns\n" +
                "vanemark-track: " + csv +
                ":10: column position: The arrow's tip latitude must lie between -90 and 90 degrees\n" +
                "vanemark-track: " + csv + ": 5 bad rows; nothing is written\n");
  EXPECT_EQ(ReadFile(dir_ / "a.geojson"), "earlier");
  EXPECT_EQ(FolderEntries(dir_), (std::vector<std::string>{"a.geojson", "rows.csv"}));

  const tResult none = Run({"--csv", Path("rows.csv"), "-o", Path("arrow-{n}.plt")});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(FolderEntries(dir_), (std::vector<std::string>{"a.geojson", "rows.csv"}));
}

TEST_F(TrackTool, TableToTrackFiles) {
  WriteTable("rows.csv", kTable);
  WriteTable(".vanemark-0123456789abcdef.tmp", "left by a killed writer");  // removed, as by any write
  const tResult r = Run({"--csv", Path("rows.csv"), "-o", Path("{n} {name}.plt")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "vanemark-track: an OziExplorer track file takes whole degrees: headings were rounded\n");
  EXPECT_EQ(FolderEntries(dir_), (std::vector<std::string>{"1 Wind 1.plt", "2 Wind, 2.plt",
                                                           "3 Arrow pointing 180\u00B0.plt", "rows.csv"}));
  EXPECT_NE(ReadFile(dir_ / "2 Wind, 2.plt").find("0,1,255,Wind| 2"), std::string::npos);

  // Without {n} or {name} every row would overwrite the one before.
  const tResult same = Run({"--csv", Path("rows.csv"), "-o", Path("arrow.plt")});
  EXPECT_EQ(same.status, 1);
  EXPECT_NE(same.err.find("name them with {n} or {name}"), std::string::npos) << same.err;
  WriteTable("twice.csv", "name,position,heading,length\nA,1 1,1,1\nA,2 2,2,2\n");
  const tResult twice = Run({"--csv", Path("twice.csv"), "-o", Path("{name}.plt")});
  EXPECT_EQ(twice.status, 1);
  EXPECT_EQ(twice.err, "vanemark-track: " + Path("twice.csv") +
                           ":3: column name: the name gives the same file as an earlier row, " +
                           Path("A.plt") + "\nvanemark-track: " + Path("twice.csv") +
                           ": 1 bad row; nothing is written\n");
  EXPECT_FALSE(fs::exists(dir_ / "A.plt"));
}

// A track file that cannot be written stops the batch: the files written
// before it stay, and the message says how many.
TEST_F(TrackTool, TrackFileThatCannotBeWrittenStopsTheBatch) {
  WriteTable("rows.csv", kTable);
  fs::create_directory(dir_ / "2.plt");
  const tResult r = Run({"--csv", Path("rows.csv"), "-o", Path("{n}.plt")});
  EXPECT_EQ(r.status, kExitNotWritten);
  EXPECT_EQ(r.err,
            "vanemark-track: an OziExplorer track file takes whole degrees: headings were rounded\n"
            "vanemark-track: Cannot write file \"" +
                Path("2.plt") +
                "\": Is a directory\n"
                "vanemark-track: 1 of 3 track files were written, and stay; the other 2 were not\n");
  EXPECT_EQ(FolderEntries(dir_), (std::vector<std::string>{"1.plt", "2.plt", "rows.csv"}));
}

#ifndef _WIN32
// A long table of track files goes through with a few files open however
// many rows it has (the tables run under a limit of 64 open files): every
// row is checked before any file is written, then the files are written one
// at a time. A bad last row writes nothing, read from a file or from
// standard input.
TEST_F(TrackTool, LongTablesOfTrackFilesKeepFewFilesOpen) {
  const auto table = [](int rows) {
    std::string text = "position,heading,length\n";
    for (int i = 1; i <= rows; ++i) text += "\"-33.9 18.4\"," + std::to_string(i % 360) + ",100\n";
    return text;
  };
  const std::string badLast = table(20000) + "\"-33.9 18.4\",45,1 yd\n";
  WriteTable("bad.csv", badLast);
  WriteTable("good.csv", table(2000));
  fs::create_directory(dir_ / "out");
  const std::string pattern = (dir_ / "out" / "a{n}.plt").string();
  const ChildResult result = RunInChild(
      [&] {
    const rlimit limit{64, 64};
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return std::string("no limit on open files");
    std::string text;
    const auto run = [&](const char* name, std::vector<std::string> args, const std::string& input) {
      const tResult r = Run(args, input);
      size_t files = 0;
      for (auto it = fs::directory_iterator(dir_ / "out"); it != fs::directory_iterator(); ++it) ++files;
      text += std::string(name) + ": status " + std::to_string(r.status) + ", " + std::to_string(files) +
              " files; " + r.err;
    };
    run("bad last row", {"--csv", Path("bad.csv"), "-o", pattern}, "");
    run("bad last row from standard input", {"--csv", "-", "-o", pattern}, badLast);
    run("good rows", {"--csv", Path("good.csv"), "-o", pattern}, "");
    return text;
      },
      std::chrono::seconds(240));
  ASSERT_TRUE(result.finished) << result.failure;
  const std::string badRow = ":20002: column length: unit \"yd\" is not one of m, km, nm, mi, ft\n";
  EXPECT_EQ(result.text, "bad last row: status 1, 0 files; vanemark-track: " + Path("bad.csv") + badRow +
                             "vanemark-track: " + Path("bad.csv") + ": 1 bad row; nothing is written\n" +
                             "bad last row from standard input: status 1, 0 files; vanemark-track: (standard "
                             "input)" +
                             badRow + "vanemark-track: (standard input): 1 bad row; nothing is written\n" +
                             "good rows: status 0, 2000 files; ");
  EXPECT_EQ(ReadFile(dir_ / "out" / "a2000.plt").substr(0, 42),
            "OziExplorer Track Point File Version 2.1\r\n");
}
#endif

TEST_F(TrackTool, TableHeaderProblems) {
  struct Case {
    const char* table;
    std::string err;
  } cases[] = {
      {"", ":1: no header row naming the columns"},
      {"name,heading,length\n", ":1: no column position, or lat and lon, for the arrows' tips"},
      {"position,lat,lon,heading,length\n",
       ":1: give positions in one column, position, or in two, lat and lon; not both"},
      {"position,length\n", ":1: no column heading, and no --heading for all rows"},
      {"position,heading,heading,length\n", ":1: two columns named heading"},
  };
  for (const Case& c : cases) {
    WriteTable("t.csv", c.table);
    const tResult r = Run({"--csv", Path("t.csv"), "-o", Path("a.gpx")});
    EXPECT_EQ(r.status, 1) << c.table;
    EXPECT_EQ(r.err, "vanemark-track: " + Path("t.csv") + c.err + "\n");
    EXPECT_FALSE(fs::exists(dir_ / "a.gpx"));
  }
}

}  // namespace
}  // namespace vanemark
