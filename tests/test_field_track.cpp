/*
 * Checks the track file that FieldTrackText makes from a list of arrows: each arrow becomes one
 * segment of eight outline points, all dated at the field's valid time. The lines are compared
 * with text put together here from ArrowOutlineDecimal and the C library's printf, so it is the
 * writing that is tested and not the arrow's geometry. Arrows that cannot be drawn must raise an
 * exception, and an empty list must still give a file. Where gpsbabel is configured, it converts a
 * written file to GPX, in which segments, points and times are counted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "arrow/field_track.h"
#include "arrow/outline.h"
#include "support/fixtures.h"

namespace vanemark {
namespace {

namespace fs = std::filesystem;

const tLocalTime kValid{2026, 12, 16, 6, 0, 0, 0};
// Each arrow is its tip's latitude and longitude, its heading and its length.
const std::vector<tTrackArrow> kTwo = {{{-33.9L, 18.4L}, 45.5L, 20000.25L},
                                       {{-34.4L, 18.9L}, 300.0L, 12000.0L}};

// Six decimals through the C library's printf: an independent reference
// for the file's "%11.6f".
std::string Six(long double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%11.6Lf", value);
  return buf;
}

TEST(FieldTrack, OneSegmentAnArrowDatedAtTheValidTime) {
  bool complete = false;
  const std::vector<std::string> lines =
      SplitCrLf(FieldTrackText(kTwo, kValid, "10m wind 16-Dec-26 06:00 UTC"), &complete);
  ASSERT_TRUE(complete);
  // Six lines of heading, then 2 arrows of 8 points each. ASSERT is needed, as the lines are
  // indexed below.
  ASSERT_EQ(lines.size(), 6u + 16u);
  EXPECT_EQ(lines[4], "0,1,255,10m wind 16-Dec-26 06:00 UTC       ,1,10,0,255");
  EXPECT_EQ(lines[5], "16");
  char day[32];
  std::snprintf(day, sizeof day, "%13.7Lf", DayCount(kValid));
  // Pins the day number to a fixed value, so DayCount is not checked against itself alone; 06:00
  // is a quarter of a day, hence .25.
  EXPECT_STREQ(day, "46372.2500000");
  for (size_t a = 0; a < kTwo.size(); ++a) {
    const auto outline = ArrowOutlineDecimal(kTwo[a].Tip, kTwo[a].Heading, kTwo[a].Length, 0);
    for (size_t i = 0; i < 8; ++i) {
      const std::string expected = Six(outline[i].Lat) + "," + Six(outline[i].Lon) + "," +
                                   (i == 0 ? "1" : "0") + ", -777.0," + day + ", 16-Dec-26, 06:00:00";
      EXPECT_EQ(lines[6 + 8 * a + i], expected) << "arrow " << a << " point " << i + 1;
    }
  }
}

// The second arrow is the bad one, so a good arrow ahead of it must not lead to a partial text.
TEST(FieldTrack, RefusesWhatCannotBeDrawnBeforeWritingAnything) {
  std::vector<tTrackArrow> arrows = kTwo;
  arrows[1].Heading = std::numeric_limits<long double>::quiet_NaN();
  EXPECT_THROW(FieldTrackText(arrows, kValid, "x"), std::invalid_argument);
  arrows = kTwo;
  arrows[1].Tip.Lat = 91;
  EXPECT_THROW(FieldTrackText(arrows, kValid, "x"), ERangeError);
  // No arrows: a file of no points, still a track file.
  const std::string empty = FieldTrackText({}, kValid, "calm");
  // The last line is the number of points, 0, with its line end.
  EXPECT_EQ(empty.substr(empty.size() - 3), "0\r\n");
}

#ifdef VANEMARK_GPSBABEL
// gpsbabel, a reader we did not write, sees the arrows as the segments of one
// track, every point at the valid time.
class FieldTrackFile : public TempFolderTest {};

TEST_F(FieldTrackFile, GpsbabelReadsASegmentAnArrow) {
  const fs::path path = dir_ / "wind.plt";
  WriteFileAtomically(path, FieldTrackText(kTwo, kValid, "10m wind"));
  const fs::path gpx = dir_ / "wind.gpx";
  const std::string command = std::string(VANEMARK_GPSBABEL) + " -t -i ozi -f '" + path.string() +
                              "' -o gpx -F '" + gpx.string() + "' 2>&1";
  // Stops here if the conversion fails, since there would be no GPX to read.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string out = ReadFile(gpx);
  size_t segments = 0, points = 0, timed = 0;
  // Each find starts one character past the last hit, so no tag is counted twice.
  for (size_t at = 0; (at = out.find("<trkseg>", at)) != std::string::npos; ++at) ++segments;
  for (size_t at = 0; (at = out.find("<trkpt ", at)) != std::string::npos; ++at) ++points;
  for (size_t at = 0; (at = out.find("<time>2026-12-16T06:00:00", at)) != std::string::npos; ++at) ++timed;
  EXPECT_EQ(segments, 2u) << out;
  EXPECT_EQ(points, 16u) << out;
  EXPECT_EQ(timed, 16u) << out;
}
#endif

}  // namespace
}  // namespace vanemark
