/*
 * Checks the arrow's track file byte by byte: six heading lines, then one line for each of the
 * outline's eight points, all ending in CR LF. Most tests write a file through WriteArrowTrack
 * into a temporary folder, read it back and split it into lines, with a fixed clock so that the
 * times can be compared as text. Expected coordinates come from ArrowOutline and the C library's
 * printf. The failure tests put something at the path first and then check the error, the old
 * content and that no temporary file remains.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "arrow/track_file.h"
#include "locale_guard.h"
#include "support/fixtures.h"

namespace vanemark {
namespace {

namespace fs = std::filesystem;

// A single byte, as in Windows-1252, and not the two bytes of UTF-8; it counts as one character in
// the 35 of the description.
const std::string kDeg = "\xB0";

// Six decimals, through the C library's printf in the "C" locale: an
// independent reference for the file's "%11.6f".
std::string Six(long double value) {
  char buf[5000];  // the largest long double has 4933 digits
  std::snprintf(buf, sizeof buf, "%11.6Lf", value);
  return buf;
}

TEST(CommasToBars, ReplacesOnlyCommas) {
  EXPECT_EQ(CommasToBars("a,b,c"), "a|b|c");
  EXPECT_EQ(CommasToBars(",,"), "||");
  // The length is given because the text holds a NUL. The comma behind it has to be replaced too,
  // which a function stopping at the NUL would miss.
  EXPECT_EQ(CommasToBars(std::string("x\0,\xB0", 4)), std::string("x\0|\xB0", 4));
  EXPECT_EQ(CommasToBars(""), "");
}

TEST(DayCount, DaysSince30December1899) {
  EXPECT_EQ(DayCount({1899, 12, 30, 0, 0, 0, 0}), 0.0L);
  // 31 December 1899 is day 1 and 1 January 1900 day 2; noon adds a half. In the next check
  // 14:30:15 is 52215 of 86400 seconds, or 0.6043403 of a day.
  EXPECT_EQ(DayCount({1900, 1, 1, 12, 0, 0, 0}), 2.5L);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%13.7Lf", DayCount({2005, 12, 13, 14, 30, 15, 0}));
  EXPECT_STREQ(buf, "38699.6043403");
}

// The file

std::vector<std::string> Lines(const std::string& file) {
  bool complete = false;
  std::vector<std::string> lines = SplitCrLf(file, &complete);
  EXPECT_TRUE(complete) << "bytes after the last CR LF";
  return lines;
}

class TrackFile : public TempFolderTest {
 protected:
  std::string Write(int32_t heading, int32_t fillStyle, int32_t colour, const std::string& description,
                    int32_t length = 1000) {
    const fs::path path = dir_ / "arrow.plt";
    // Length and heading change places between this helper and WriteArrowTrack, and both are plain
    // int32_t, so a mix-up would compile.
    WriteArrowTrack({-33.9L, 18.4L}, length, heading, 0, fillStyle, colour, description, path, SampleClock);
    return ReadFile(path);
  }

  // Nothing but the named files remains in the folder: no temporary files.
  void ExpectOnly(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    EXPECT_EQ(FolderEntries(dir_), names);
  }
};

// The description has 18 bytes and is filled with 17 blanks to 35. The colour 255 stands twice in
// that line, as its third field and its last.
TEST_F(TrackFile, ExactBytes) {
  const std::string file = Write(45, 0, 255, "Arrow pointing 45" + kDeg);
  const auto lines = Lines(file);
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[0], "OziExplorer Track Point File Version 2.1");
  EXPECT_EQ(lines[1], "WGS 84");
  EXPECT_EQ(lines[2], "Altitude is in Feet");
  EXPECT_EQ(lines[3], "Reserved 3");
  EXPECT_EQ(lines[4], "0,1,255,Arrow pointing 45" + kDeg + "                 ,1,10,0,255");
  EXPECT_EQ(lines[5], "8");
  EXPECT_EQ(lines[6], " -33.900000,  18.400000,1, -777.0,38699.6043403, 13-Dec-05, 14:30:15");

  // ArrowOutline takes the heading before the length, the reverse of WriteArrowTrack.
  const auto points = ArrowOutline({-33.9L, 18.4L}, 45, 1000, 0);
  for (int i = 0; i < 8; ++i) {
    // Only the tip, the first point, carries the code 1; the seven others carry 0.
    EXPECT_EQ(lines[6 + i], Six(points[i].Lat) + "," + Six(points[i].Lon) + "," + (i == 0 ? "1" : "0") +
                                ", -777.0,38699.6043403, 13-Dec-05, 14:30:15")
        << "point " << i + 1;
  }
  ExpectOnly({"arrow.plt"});
}

// Every description ends up 35 characters wide: "a\r\nb\n" is five bytes, becomes "a  b " and gets
// 30 blanks. A colour has at least three digits besides its sign and at most eight characters in
// all, so -123456789 is cut to "-1234567" in both of its places.
TEST_F(TrackFile, TrackLineFields) {
  struct Case {
    const char* name;
    int32_t fillStyle, colour;
    std::string description;
    std::string line;
  } cases[] = {
      {"commas become bars", 0, 255, "a,b,c", "0,1,255,a|b|c" + std::string(30, ' ') + ",1,10,0,255"},
      {"line breaks become blanks", 0, 255, "a\r\nb\n",
       "0,1,255,a  b " + std::string(30, ' ') + ",1,10,0,255"},
      {"long description is cut to 35", 0, 255, std::string(40, 'x'),
       "0,1,255," + std::string(35, 'x') + ",1,10,0,255"},
      {"empty description is 35 blanks", 0, 255, "", "0,1,255," + std::string(35, ' ') + ",1,10,0,255"},
      {"colour 5 has three digits", 0, 5, "d", "0,1,005,d" + std::string(34, ' ') + ",1,10,0,005"},
      {"colour -5", 0, -5, "d", "0,1,-005,d" + std::string(34, ' ') + ",1,10,0,-005"},
      {"white", 0, 16777215, "d", "0,1,16777215,d" + std::string(34, ' ') + ",1,10,0,16777215"},
      {"colour cut to 8 characters", 0, -123456789, "d",
       "0,1,-1234567,d" + std::string(34, ' ') + ",1,10,0,-1234567"},
      {"fill style 12", 12, 255, "d", "0,1,255,d" + std::string(34, ' ') + ",1,10,12,255"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Lines(Write(0, c.fillStyle, c.colour, c.description))[4], c.line);
  }
}

TEST_F(TrackFile, PointLineLayout) {
  // A longitude that fills all eleven characters, and a segment code of 1
  // on the tip only.
  const fs::path path = dir_ / "west.plt";
  WriteArrowTrack({47.5L, -122.123456L}, 500, 90, 0, 0, 255, "w", path, SampleClock);
  const auto lines = Lines(ReadFile(path));
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[6], "  47.500000,-122.123456,1, -777.0,38699.6043403, 13-Dec-05, 14:30:15");
  // Two coordinates of eleven characters and the comma between them take up 0 to 22, so the
  // segment code's comma is at 23. A longitude that ran over its width would shift it.
  for (int i = 7; i < 14; ++i) EXPECT_EQ(lines[i].substr(23, 10), ",0, -777.0") << lines[i];
}

TEST_F(TrackFile, ClockReadPerLineDateTextOnce) {
  int calls = 0;
  // Each reading is one second later than the last, so the lines show which of their values come
  // from a fresh reading.
  auto ticking = [&] { return tLocalTime{2026, 1, 2, 3, 4, 5 + calls++, 0}; };
  const fs::path path = dir_ / "tick.plt";
  WriteArrowTrack({-33.9L, 18.4L}, 1000, 0, 0, 0, 255, "t", path, ticking);
  const auto lines = Lines(ReadFile(path));
  ASSERT_EQ(lines.size(), 14u);
  for (int i = 6; i < 14; ++i) {
    // The last 21 characters are the date and time text. It shows second 5, the first reading, on
    // all eight lines.
    EXPECT_EQ(lines[i].substr(lines[i].size() - 21), ", 02-Jan-26, 03:04:05") << lines[i];
  }
  // The day count fills 34 to 46, always 13 characters here, so comparing as text orders the
  // numbers. One second is about 0.0000116 of a day, enough to show in seven decimals.
  EXPECT_LT(lines[6].substr(34, 13), lines[13].substr(34, 13));  // the day counts move on
}

TEST_F(TrackFile, ReplacesAnExistingFile) {
  // 5000 bytes are far more than the new file needs, so writing over the old one without
  // shortening it would leave "#" at the end.
  const fs::path path = dir_ / "arrow.plt";
  { std::ofstream(path, std::ios::binary) << std::string(5000, '#'); }
  const std::string file = Write(0, 0, 255, "d");
  EXPECT_EQ(file.find('#'), std::string::npos);
  EXPECT_EQ(Lines(file).size(), 14u);
  ExpectOnly({"arrow.plt"});
}

// A tip that is no position on the globe is refused before anything is
// written; the ends of the ranges are positions.
TEST_F(TrackFile, TipOffTheGlobeIsRefused) {
  // NaN is neither below -90 nor above 90, so a check that only looks for values outside the range
  // would let it through.
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const long double inf = std::numeric_limits<long double>::infinity();
  const std::string latitude = "The arrow's tip latitude must lie between -90 and 90 degrees";
  const std::string longitude = "The arrow's tip longitude must lie between -180 and 180 degrees";
  struct Case {
    const char* name;
    tPosition tip;
    std::string message;  // empty: written
  } cases[] = {
      {"NaN latitude", {nan, 18.4L}, latitude},
      {"infinite longitude", {-33.9L, inf}, longitude},
      {"past the north pole", {90.000001L, 0}, latitude},
      {"far south", {-1e300L, 0}, latitude},
      {"past the date line", {0, 180.000001L}, longitude},
      {"both wrong names the latitude", {91, -181}, latitude},
      {"the south pole on the date line", {-90, -180}, ""},
      {"the north pole", {90, 180}, ""},
  };
  const fs::path path = dir_ / "arrow.plt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Put back before each case: a refused tip must leave these bytes alone, and an accepted one
    // must replace them.
    WriteBytes(path, "earlier");
    if (c.message.empty()) {
      WriteArrowTrack(c.tip, 1000, 0, 0, 0, 255, "d", path, SampleClock);
      EXPECT_EQ(Lines(ReadFile(path)).size(), 14u);
    } else {
      EXPECT_THROW_MSG(WriteArrowTrack(c.tip, 1000, 0, 0, 0, 255, "d", path, SampleClock), ERangeError,
                       c.message);
      EXPECT_EQ(ReadFile(path), "earlier");
      // The check on its own gives the same error as the writer, so a caller can test a tip
      // without touching a file.
      EXPECT_THROW_MSG(CheckArrowTip(c.tip), ERangeError, c.message);
    }
    ExpectOnly({"arrow.plt"});
  }
}

// The text for any tip, even one the writer would refuse, holds each
// number whole: as printf writes it, cut only where the line is cut.
TEST(ArrowTrackText, NumbersOfAnySizeAreWrittenWhole) {
  for (long double lat : {1e300L, -1e300L, std::numeric_limits<long double>::max(),
                          std::numeric_limits<long double>::infinity()}) {
    SCOPED_TRACE(Six(lat).substr(0, 20));
    const std::string text =
        ArrowTrackText({.Tip = {lat, 18.4L}, .Length = 1000, .Description = "d"}, SampleClock);
    const std::string line = Lines(text).at(6);
    // A point line is cut at 250 characters. 1e300 has 301 digits before its point, so the line
    // consists of digits alone and the longitude no longer appears; infinity is short and leaves
    // the line whole.
    const std::string expected =
        (Six(lat) + ",  18.400000,1, -777.0,38699.6043403, 13-Dec-05, 14:30:15").substr(0, 250);
    EXPECT_EQ(line, expected);
  }
}

TEST_F(TrackFile, SameBytesUnderADecimalCommaLocale) {
  // Written before the locale changes, as the reference. A decimal comma would turn -33.900000
  // into -33,900000 and so add a field to a line that is split at commas.
  const std::string plain = Write(45, 0, 255, "Arrow pointing 45" + kDeg);
  LocaleGuard german;
  ASSERT_TRUE(german.active()) << "no German locale; ./test.sh generates de_DE.UTF-8";
  EXPECT_EQ(Write(45, 0, 255, "Arrow pointing 45" + kDeg), plain);
}

// The error names the path, then the system's reason: its exact words on
// Linux; on Windows they vary with the system's language, so its code.
void ExpectFailure(const EInOutError& e, const fs::path& path, const char* reason, int windowsCode) {
  ExpectFileMessage(e.what(), "Cannot write file", path, reason);
#ifdef _WIN32
  EXPECT_EQ(e.code(), windowsCode);
#else
  (void)windowsCode;
#endif
}

// A failed write raises an error that names the path and the reason, and
// leaves whatever was at the path, and nothing else, behind.
TEST_F(TrackFile, FailuresKeepTheEarlierFile) {
  const fs::path missing = dir_ / "no such folder" / "a.plt";
  try {
    WriteArrowTrack({1, 1}, 10, 0, 0, 0, 255, "d", missing);
    // Reached only when nothing was thrown; without it a write that wrongly succeeds would pass
    // unnoticed.
    ADD_FAILURE() << "no error for a missing folder";
  } catch (const EInOutError& e) {
    ExpectFailure(e, missing, "No such file or directory", 3 /* ERROR_PATH_NOT_FOUND */);
  }

  const fs::path folder = dir_ / "taken";
  fs::create_directory(folder);
  try {
    WriteArrowTrack({1, 1}, 10, 0, 0, 0, 255, "d", folder);
    ADD_FAILURE() << "no error for a folder";
  } catch (const EInOutError& e) {
    ExpectFailure(e, folder, "Is a directory", 5 /* ERROR_ACCESS_DENIED */);
  }
  EXPECT_TRUE(fs::is_directory(folder));
  // Shows two things at once: no temporary file is left, and the missing folder of the first case
  // was not created.
  ExpectOnly({"taken"});
}

// A NUL would cut the path short, so that another file than the one named
// is written; a control character in the name is refused as well.
TEST_F(TrackFile, PathsWithNulOrControlCharactersAreRefused) {
  using namespace std::string_literals;
  // Folder and name are joined as strings, which carry the NUL along; a C string would end at it,
  // and the path would name the file "a".
  const std::string folder = dir_.string() + static_cast<char>(fs::path::preferred_separator);
  struct Case {
    std::string name;
    std::string shown;
    std::string reason;
  } cases[] = {
      {"a\0b.plt"s, "a?b.plt", "the path holds a NUL character"},
      {"arrow\x01.plt", "arrow?.plt", "the file name holds a control character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // The message shows the refused character as "?", so it can be printed whole.
    EXPECT_THROW_MSG(WriteArrowTrack({-33.9L, 18.4L}, 1000, 0, 0, 0, 255, "d", fs::path(folder + c.name)),
                     EInOutError, "Cannot write file \"" + folder + c.shown + "\": " + c.reason);
    ExpectOnly({});
  }
}

TEST_F(TrackFile, FullDiskKeepsTheEarlierFile) {
  const fs::path small = dir_ / "small";
  fs::create_directory(small);
  const SmallDisk disk(small, 8192);
  if (!disk.mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";

  const fs::path path = small / "arrow.plt";
  WriteArrowTrack({-33.9L, 18.4L}, 1000, 0, 0, 0, 255, "earlier", path, SampleClock);
  const std::string earlier = ReadFile(path);
  {
    // Fill what is left of the file system.
    std::ofstream fill(small / "fill", std::ios::binary);
    const std::string block(1024, 'f');
    // Flushing after each block makes the stream fail as soon as the disk is full, which ends the
    // loop. 64 blocks of 1024 bytes are eight times what the disk holds.
    for (int i = 0; i < 64 && fill; ++i) fill.write(block.data(), block.size()), fill.flush();
  }
  try {
    // Heading 90 instead of 0 and another description make the new bytes differ from the old, so
    // the comparison below can tell them apart.
    WriteArrowTrack({-33.9L, 18.4L}, 1000, 90, 0, 0, 255, "later", path, SampleClock);
    ADD_FAILURE() << "no error on a full disk";
  } catch (const EInOutError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot write file \"" + path.string() + "\": No space left on device");
  }
  EXPECT_EQ(ReadFile(path), earlier);
  EXPECT_EQ(FolderEntries(small), (std::vector<std::string>{"arrow.plt", "fill"}));
}

#ifdef VANEMARK_GPSBABEL
// gpsbabel, a reader we did not write, sees one track of eight points with
// our coordinates and the description as its name.
TEST_F(TrackFile, GpsbabelReadsItBack) {
  const fs::path path = dir_ / "arrow.plt";
  WriteArrowTrack({-33.9L, 18.4L}, 1000, 45, 0, 0, 255, "Arrow pointing 45" + kDeg, path);
  const fs::path gpx = dir_ / "arrow.gpx";
  // The quotes keep blanks in the paths together for the shell.
  const std::string command = std::string(VANEMARK_GPSBABEL) + " -t -i ozi -f '" + path.string() +
                              "' -o gpx -F '" + gpx.string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string out = ReadFile(gpx);

  std::vector<std::string> found;
  // Moving on by one character keeps the search from finding the same tag again.
  for (size_t at = 0; (at = out.find("<trkpt ", at)) != std::string::npos; ++at) {
    found.push_back(out.substr(at, out.find('>', at) - at));
  }
  ASSERT_EQ(found.size(), 8u) << out;
  const auto points = ArrowOutline({-33.9L, 18.4L}, 45, 1000, 0);
  for (size_t i = 0; i < 8; ++i) {
    double lat = 0, lon = 0;
    ASSERT_EQ(std::sscanf(found[i].c_str(), "<trkpt lat=\"%lf\" lon=\"%lf\"", &lat, &lon), 2) << found[i];
    char got[64], expected[64];
    // The track file holds six decimals, so both sides are rounded to six and compared as text.
    std::snprintf(got, sizeof got, "%.6f %.6f", lat, lon);
    std::snprintf(expected, sizeof expected, "%.6Lf %.6Lf", points[i].Lat, points[i].Lon);
    EXPECT_STREQ(got, expected) << "point " << i + 1;
  }
  // The description, 0xB0 and all, is the track's name.
  EXPECT_NE(out.find("<name>Arrow pointing 45"), std::string::npos) << out;
}

#endif

}  // namespace
}  // namespace vanemark
