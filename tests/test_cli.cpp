// The command line's texts (cli/position.h), its CSV reader (cli/csv.h),
// and one arrow drawn by the program (cli/track_tool.h).
#include <gtest/gtest.h>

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
#include "track_tool_fixture.h"

namespace vanemark {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Positions

// Where GeographicLib's own MGRS and UTM classes put a grid reference.
tPosition FromGrid(int zone, bool north, double easting, double northing) {
  // Reverse hands its results back through these references, so they need to exist first. It
  // throws its own exception type on coordinates outside the zone's range; the tables call this
  // helper while they are being built, before the try in their loops, so a bad reference there
  // ends the test instead of failing one row.
  double lat = 0, lon = 0;
  GeographicLib::UTMUPS::Reverse(zone, north, easting, northing, lat, lon);
  // Latitude comes first, as in the brace-written positions of the tables, e.g. {45, -122.5L}.
  return {lat, lon};
}
tPosition FromMgrs(const std::string& mgrs) {
  int zone = 0, prec = 0;
  bool north = false;
  double x = 0, y = 0;
  // The last argument asks for the centre of the square, not its south-west corner. Ten digits
  // name a square of 1 m, so the two differ by half a metre each way, about 4.5e-6 degrees of
  // latitude, which the 1e-9 tolerance of EveryForm would notice.
  GeographicLib::MGRS::Reverse(mgrs, zone, north, x, y, prec, true);
  return FromGrid(zone, north, x, y);
}

// Many spellings have to reach one position: 33 54.0S is 33 + 54/60 = 33.9 degrees south, hence
// -33.9. The comma rows depend on what else separates the parts: in "-33,9 18,4" the space does,
// so the commas are decimal; in "-33,18" nothing else does, so the comma parts -33 from 18.
TEST(ParsePosition, EveryForm) {
  struct Case {
    std::string text;
    // For most grid rows this is worked out by GeographicLib when the table is built, so those
    // rows check that the text is taken apart properly, not the projection itself.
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
      {"33 54' 00\" S 18 24' 00\" E", kCapePoint},
      {"33\u00A054.0S\u00A018\u00A024.0E", kCapePoint},  // no-break spaces
      // Grid references.
      {"34HBH5958345888", FromMgrs("34HBH5958345888")},
      {"34H BH 59583 45888", FromMgrs("34HBH5958345888")},
      {"34hbh5958345888", FromMgrs("34HBH5958345888")},
      {"34H 259583 6245888", FromGrid(34, false, 259583, 6245888)},
      {"33T 500000 4649776", FromGrid(33, true, 500000, 4649776)},
      {"34s 259583 6245888", FromGrid(34, false, 259583, 6245888)},  // 56 N is not in band S
      {"33N 500000 4000000", FromGrid(33, true, 500000, 4000000)},   // 36 N is not in band N
      {"34south 259583 6245888", FromGrid(34, false, 259583, 6245888)},
      {"259583 6245888 34s", FromGrid(34, false, 259583, 6245888)},
      {"n 2000000 2000000", {90, 0}},
  };
  for (const Case& c : cases) {
    // The try is inside the loop so that a refused text is reported under its own name and the
    // remaining rows still run.
    try {
      const tPosition p = ParsePosition(c.text);
      // EXPECT_NEAR takes doubles, hence the casts. 1e-9 degrees is about a tenth of a millimetre
      // on the ground.
      EXPECT_NEAR(static_cast<double>(p.Lat), static_cast<double>(c.expected.Lat), 1e-9) << c.text;
      // At a pole any longitude names the same point, so only the latitude is compared there. The
      // row "n 2000000 2000000" expects exactly 90, fails this condition and skips the check
      // below.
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
  // Both texts go through ParsePosition, the grid reference by one route and the published pair by
  // another, and the two results are compared with each other.
  struct Case {
    const char* grid;
    const char* position;  // as published
    // Each row allows for its own rounding. 38SLC3918701405 has its centre at 339187.5 3701405.5,
    // half a metre from the published metres in both directions, about 5e-6 degrees and so within
    // 1e-5. 38SMB4484 is a square of 1 km whose centre is exactly 444500 3684500, so 1e-9 is
    // enough.
    double tolerance;      // degrees: the precision of the published pair
  } cases[] = {
      {"18S UJ 23487 06483", "38 53 22.1N 77 02 06.9W", 1e-4},
      {"38SLC391014", "33.44 43.27", 1e-3},
      {"38SLC3918701405", "38n 339188 3701405", 1e-5},  // 1 m: the square's centre
      {"38SMB4484", "38n 444500 3684500", 1e-9},
  };
  for (const Case& c : cases) {
    const tPosition grid = ParsePosition(c.grid);
    const tPosition published = ParsePosition(c.position);
    EXPECT_NEAR(static_cast<double>(grid.Lat), static_cast<double>(published.Lat), c.tolerance) << c.grid;
    EXPECT_NEAR(static_cast<double>(grid.Lon), static_cast<double>(published.Lon), c.tolerance) << c.grid;
  }
}

TEST(ParsePosition, WrongTextsSayWhatIsWrong) {
  std::string noBreakSpaces;  // 2 MiB
  // A no-break space takes two bytes in UTF-8, so 1048576 of them make 2097152 bytes. With the "1"
  // at either end the last row has 2097154, the number its message must give: the length is
  // counted before any blanks are removed.
  for (int i = 0; i < 1 << 20; ++i) noBreakSpaces += "\u00A0";
  struct Case {
    std::string text;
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
      // DMS goes past its three components here, and may crash.
      {"1'2:3:4:5 18", "\"1'2:3:4:5\" has more parts than degrees, minutes and seconds"},
      {"S5 '3 43 18 E 18", "\"S5 '3 43 18\" has more parts than degrees, minutes and seconds"},
      {"1\"2:3 18", "\"1\"2:3\" has more parts than degrees, minutes and seconds"},
      // A sign would turn the hemisphere letter round.
      {"-33.9S 18.4E", "\"-33.9S\" has both a sign and a hemisphere letter: write 33.9S or -33.9"},
      {"S -33 54 E 18 24", "\"S -33 54\" has both a sign and a hemisphere letter: write S 33 54 or -33 54"},
      {"-33.9S, 18.4E", "\"-33.9S\" has both a sign and a hemisphere letter: write 33.9S or -33.9"},
      {"33.9S -18.4E", "\"-18.4E\" has both a sign and a hemisphere letter: write 18.4E or -18.4"},
      {"+33.9S 18.4E", "\"+33.9S\" has both a sign and a hemisphere letter: write 33.9S or +33.9"},
      {"\u221233.9S 18.4E",
       "\"\u221233.9S\" has both a sign and a hemisphere letter: write 33.9S or \u221233.9"},
      {"33.9S-1 18.4E", "\"33.9S-1\" has both a sign and a hemisphere letter"},
      // Grid references.
      {"34HBH595834588", "Not an even number of digits in 595834588"},
      {"bad",
       "\"bad\" is no position: as MGRS it names a square of 100 km, and a tip needs the digits that "
       "follow, e.g. 34HBH5958345888"},
      {"ZAH",
       "\"ZAH\" is no position: as MGRS it names a square of 100 km, and a tip needs the digits that "
       "follow, e.g. 34HBH5958345888"},
      {"38SMB",
       "\"38SMB\" is no position: as MGRS it names a square of 100 km, and a tip needs the digits "
       "that follow, e.g. 34HBH5958345888"},
      {"35Z 259583 6245888", "Illegal hemisphere z in 35Z, specify north or south"},
      {"33C 500000 4000000", "\"33C 500000 4000000\" is at 54.14810S 15.00000E, in latitude band F, not C"},
      {"38T 339188 3701405", "\"38T 339188 3701405\" is at 33.44000N 43.27000E, in latitude band S, not T"},
      {"33S 500000 4000000",
       "\"33S 500000 4000000\" can be read two ways: in latitude band S, 36.14472N 15.00000E; in the "
       "southern hemisphere, 54.14810S 15.00000E. Write 33north or 33south, or 33F for the southern one"},
      {"500000 4000000 33s",
       "\"500000 4000000 33s\" can be read two ways: in latitude band S, 36.14472N 15.00000E; in the "
       "southern hemisphere, 54.14810S 15.00000E. Write 33north or 33south, or 33F for the southern one"},
      // Every position is checked as an arrow's tip: the window's forms
      // hold up to 99 and 999 degrees, and DMS reads "nan".
      {"99.00000\u00B0 N 018.40000\u00B0 E", "The arrow's tip latitude must lie between -90 and 90 degrees"},
      {"33\u00B0 54.00000' S 218\u00B0 24.00000' E",
       "The arrow's tip longitude must lie between -180 and 180 degrees"},
      {"nan, 18", "The arrow's tip latitude must lie between -90 and 90 degrees"},
      {"NaN;18.4", "The arrow's tip latitude must lie between -90 and 90 degrees"},
      {"18E nan", "The arrow's tip latitude must lie between -90 and 90 degrees"},
      // No position is that long; the text is not even cleaned.
      {std::string(1000, ' ') + "x", "1001 bytes: a position is at most 1000 bytes long"},
      {"1" + noBreakSpaces + "1", "2097154 bytes: a position is at most 1000 bytes long"},
  };
  for (const Case& c : cases) {
    // Failure output shows at most 60 bytes, or a failing row of two million bytes would flood the
    // log. A shorter text, even the empty one, is shown whole.
    const std::string shown = c.text.substr(0, 60);
    try {
      ParsePosition(c.text);
      // Reached only when the call above returns, which for these texts is itself the failure.
      ADD_FAILURE() << shown << ": no error";
    } catch (const EInputError& e) {
      EXPECT_STREQ(e.what(), c.message) << shown;
    }
  }
}

// Here the caller says which coordinate is meant, so a bare number needs no letter: "179.5" is
// fine as a longitude, while "90.5" is out of range as a latitude. A letter of the other kind is
// refused, not obeyed. With one coordinate there is nothing to separate, so the comma of "-33,9"
// is decimal.
TEST(ParseLatitudeLongitude, OneCoordinate) {
  struct Case {
    std::string text;
    bool latitude;
    double value;
    // Null marks a text that must be read; otherwise the call must throw exactly this, and the
    // value in the row is only a filler.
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
      {"-33.9S", true, 0, "\"-33.9S\" has both a sign and a hemisphere letter: write 33.9S or -33.9"},
      {"W -122 30", false, 0,
       "\"W -122 30\" has both a sign and a hemisphere letter: write W 122 30 or -122 30"},
      {std::string(1001, '1'), false, 0, "1001 bytes: a longitude is at most 1000 bytes long"},
      {"1''2:3", true, 0, "\"1''2:3\" has more parts than degrees, minutes and seconds"},
      {"1\u00B02\u20323\u2033:4", false, 0,
       "\"1\u00B02\u20323\u2033:4\" has more parts than degrees, minutes and seconds"},
  };
  for (const Case& c : cases) {
    try {
      const long double value = c.latitude ? ParseLatitude(c.text) : ParseLongitude(c.text);
      // A text that should have been refused but was read is caught here, since its row has a
      // message.
      EXPECT_EQ(c.message, nullptr) << c.text << ": no error";
      // Tighter than the 1e-9 used for positions, because no projection is involved, only sums
      // such as 122 + 30/60 = 122.5.
      EXPECT_NEAR(static_cast<double>(value), c.value, 1e-12) << c.text;
    } catch (const EInputError& e) {
      // An ASSERT leaves the whole test, so a good text that is refused ends the run at that row,
      // with the parser's message shown.
      ASSERT_NE(c.message, nullptr) << c.text << ": " << e.what();
      EXPECT_STREQ(e.what(), c.message) << c.text;
    }
  }
}

TEST(ParseHeading, Degrees) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"45", 45},       {"45.5", 45.5},        {"45,5", 45.5}, {"45,5000", 45.5},
               {"45\u00B0", 45}, {"45\u00B030'", 45.5}, {"-45", -45}};
  for (const Case& c : cases)
    EXPECT_NEAR(static_cast<double>(ParseHeading(c.text)), c.value, 1e-12) << c.text;
  struct Wrong {
    std::string text;
    const char* message;
  } wrong[] = {
      {"4o", "\"4o\" is not a number of degrees: Illegal character o in DMS string 4o"},
      {"22,500", "\"22,500\" is ambiguous, a thousands separator or a decimal comma: write 22500 or 22.5"},
      {"1'2:3:4:5", "\"1'2:3:4:5\" has more parts than degrees, minutes and seconds"},
      {std::string(1001, '1'), "1001 bytes: a heading is at most 1000 bytes long"},
  };
  for (const Wrong& c : wrong) EXPECT_THROW_MSG(ParseHeading(c.text), EInputError, c.message);
}

// The limits apply to the converted metres and include their ends. "3.3ft" is 3.3 * 0.3048 =
// 1.00584 m and passes, "3ft" is 0.9144 m and is too short, and "1000km" is just allowed. Zero and
// negative lengths have a message of their own, apart from the one for lengths below 1 m.
TEST(ParseLength, NumberAndUnit) {
  struct Case {
    std::string text;
    // The expected result after conversion, e.g. 2 nautical miles of 1852 m give 3704.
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
      {"1", 1, nullptr},
      {"3.3ft", 1.00584, nullptr},
      {"2 yd", 0, "unit \"yd\" is not one of m, km, nm, mi, ft"},
      {"km", 0, "\"km\" is not a length: it has no number"},
      {"0", 0, "\"0\" is too short: a length must be more than 0"},
      {"-5m", 0, "\"-5m\" is too short: a length must be more than 0"},
      {std::string(1001, '1'), 0, "1001 bytes: a length is at most 1000 bytes long"},
      {"0.05", 0, "\"0.05\" is too short: at least 1 m"},
      {"3ft", 0, "\"3ft\" is too short: at least 1 m"},
      {"1001km", 0, "\"1001km\" is too long: at most 1000 km"},
      // A comma before exactly three digits: thousands, or decimals?
      {"1,000", 0, "\"1,000\" is ambiguous, a thousands separator or a decimal comma: write 1000 or 1.0"},
      {"2,500 km", 0,
       "\"2,500 km\" is ambiguous, a thousands separator or a decimal comma: write 2500 or 2.5"},
      {"-1,250", 0,
       "\"-1,250\" is ambiguous, a thousands separator or a decimal comma: write -1250 or -1.25"},
      {"1,000,000", 0, "\"1,000,000\" is ambiguous, a thousands separator or a decimal comma: write 1000000"},
      {"1,0000", 1, nullptr},
      {"1,00 km", 1000, nullptr},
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
    // One vector serves all calls, so Next has to replace what the previous record left in it;
    // leftovers would show in the comparison below.
    std::vector<std::string> fields;
    for (size_t i = 0; i < c.records.size(); ++i) {
      // Without a record the checks below would compare old fields, so the test stops here.
      ASSERT_TRUE(reader.Next(fields)) << "record " << i;
      EXPECT_EQ(fields, c.records[i]) << "record " << i;
      EXPECT_EQ(reader.Line(), c.lines[i]) << "record " << i;
    }
    // The end of the file is no record, whether the last line ends in a line break, as in the
    // first case, or not, as with the tabs.
    EXPECT_FALSE(reader.Next(fields));
    std::fclose(file);
  }
  // A quote opened on the second line and still open at the end of the file is an error, not a
  // cell. The first Next takes the good record "a"; the second meets the open quote.
  std::FILE* file = FileOf("a\n\"open\n");
  TCsvReader reader(file);
  std::vector<std::string> fields;
  reader.Next(fields);
  EXPECT_THROW(reader.Next(fields), EInputError);
  std::fclose(file);
}

// A cell longer than kLongestCell is kept only to that length, and the
// reader says which cell it was and how long; the lines count on.
TEST(TCsvReader, CellsLongerThanTheLimit) {
  const std::string longest(kLongestCell, 'x');
  std::FILE* file = FileOf("a,b\n" + longest + "," + longest + "y\n\"" + longest + "\n\"\"z\",c\nd,e\n");
  TCsvReader reader(file);
  std::vector<std::string> fields;
  ASSERT_TRUE(reader.Next(fields));
  EXPECT_EQ(reader.LongCell(), -1);
  ASSERT_TRUE(reader.Next(fields));
  EXPECT_EQ(fields, (std::vector<std::string>{longest, longest}));
  // Cells are counted from 0, so this is the second one; the first, exactly at the limit, is not
  // reported.
  EXPECT_EQ(reader.LongCell(), 1);
  EXPECT_EQ(reader.LongCellBytes(), kLongestCell + 1);
  ASSERT_TRUE(reader.Next(fields));
  EXPECT_EQ(fields, (std::vector<std::string>{longest, "c"}));
  EXPECT_EQ(reader.LongCell(), 0);
  EXPECT_EQ(reader.LongCellBytes(), kLongestCell + 3);  // the line break and the quote within
  ASSERT_TRUE(reader.Next(fields));
  EXPECT_EQ(fields, (std::vector<std::string>{"d", "e"}));
  EXPECT_EQ(reader.Line(), 5);
  // The report belongs to the latest record only: a record without a long cell sets it back to -1.
  EXPECT_EQ(reader.LongCell(), -1);
  std::fclose(file);
}

// ---------------------------------------------------------------------------
// One arrow, the program run in this process

// The README's example, and the same arrow given in other words: the file
// is the library's KML of that arrow, byte for byte.
TEST_F(TrackTool, OneArrow) {
  const tArrowFeature arrow{
      .Tip = kCapePoint, .Heading = 45, .Length = 3704, .Name = "Arrow pointing 45\u00B0"};
  const std::string expected = ArrowDocumentText(tTrackFormat::Kml, {}, arrow, {});
  struct Case {
    const char* name;
    // An "@" stands for the output path, known only once the test has its folder. The last case
    // gives the direction the wind comes from, 225, which is an arrow pointing to 225 - 180 = 45,
    // and 3.704 km for the 2 nautical miles.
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
    // Replaced wherever it occurs in an argument, so that "-o@" and "--output=@" work as well as a
    // separate "@".
    for (std::string& arg : args) arg = std::regex_replace(arg, std::regex("@"), Path("arrow.kml"));
    const tResult r = Run(args);
    // The status matters beside the bytes: all cases write the same arrow.kml, so an earlier
    // case's file would match even if this run had written nothing.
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
  // The whole of the error output is compared, so it also shows that only the heading is
  // mentioned; the length, 1000.4 written as 1000, is not.
  EXPECT_EQ(r.err,
            "vanemark-track: an OziExplorer track file takes whole degrees: heading 45.5 is written as 46\n");
  const std::string file = ReadFile(dir_ / "arrow.plt");
  // The arrow is given already rounded, 46 degrees and 1000 m, and its description has the degree
  // sign as the single byte 0xB0, where the KML arrow's name has it in UTF-8.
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
  // The two texts are made at different moments, so their clock fields may differ. The pattern
  // takes a comma, 13 characters of digits, dots and blanks, and the rest up to the carriage
  // return; the line ends stay, so the number of lines is still compared.
  EXPECT_EQ(std::regex_replace(file, clock, ""), std::regex_replace(window, clock, ""));
}

}  // namespace
}  // namespace vanemark
