// The OziExplorer track point file that holds an arrow's outline.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "arrow/outline.h"
#include "common/fileio.h"
#include "geo/position.h"

namespace vanemark {

// A copy of `text` with every comma (0x2C) replaced by a bar (0x7C), so
// that a description cannot split the comma-separated track line.
std::string CommasToBars(const std::string& text);

// A local date and time as the track file records it.
struct tLocalTime {
  int Year = 1899;  // four digits
  int Month = 12;   // 1..12
  int Day = 30;     // 1..31
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;
};

// Reads the local clock; the default clock of WriteArrowTrack.
tLocalTime LocalNow();

// One arrow and the look of its track, as the track writers take it. Named
// fields, so that a length and a heading (both whole numbers) cannot be
// swapped unnoticed: write `tArrowTrack{.Tip = tip, .Length = 1000, ...}`.
struct tArrowTrack {
  tPosition Tip;            // decimal degrees, north and east positive
  int32_t Length = 0;       // metres, see ArrowOutline
  int32_t Heading = 0;      // whole degrees true, see ArrowOutline
  int32_t Ellipsoid = 0;    // 0 is WGS 84, see GetGeoid
  int32_t FillStyle = 0;    // OziExplorer's polygon fill style, 0 solid
  int32_t Colour = 255;     // Windows RGB number (red in the low byte), 255 is red
  std::string Description;  // Windows-1252 bytes
};

// Writes the arrow of ArrowOutline as an OziExplorer track point file
// ("Version 2.1", datum WGS 84, CR LF after every line) at `path`, exactly
// as given (no extension added): a closed polygon (track type 10) whose
// line and fill have `colour` (a Windows RGB number, 255 is red) and fill
// style `fillStyle` (0 solid). `description` is Windows-1252 bytes; commas
// become bars, CR and LF become blanks, and it is cut or padded to 35
// characters. Each point line carries the day count of `clock` as that line
// is written and the date and time text of the instant the writer started.
//
// A tip that CheckArrowTip refuses throws its ERangeError before anything
// is written.
//
// The file appears whole or not at all, through WriteFileAtomically: a
// failure leaves any earlier file at `path` as it was. Throws EInOutError
// when the folder is missing, the path is a folder or no regular file, the
// path holds a NUL or its file name a control character, the name is not
// allowed, access is refused (a read-only file included) or the disk fills
// up.
void WriteArrowTrack(const tPosition& position, int32_t length, int32_t heading, int32_t ellipsoid,
                     int32_t fillStyle, int32_t colour, const std::string& description,
                     const std::filesystem::path& path, const std::function<tLocalTime()>& clock = LocalNow);

// The bytes WriteArrowTrack writes for `arrow`, without writing them. Any
// tip goes through, even one that CheckArrowTip refuses: each number is
// written whole (1e300 with all its digits, "nan", "inf"), and a line
// longer than 250 characters is cut there as every line is.
std::string ArrowTrackText(const tArrowTrack& arrow, const std::function<tLocalTime()>& clock);

// The pieces of ArrowTrackText, for writers of tracks of many arrows
// (arrow/field_track.h). TrackHeadText: the four head lines, the track line
// (`colour`, `description` and `fillStyle` as in WriteArrowTrack) and the
// line that counts the `points` to come. AppendTrackPoint: one point line,
// with the segment flag when `newSegment` (a new line starts there), the day
// count of DayCount and the date and time text of TrackDateTimeText
// ("16-Dec-26, 06:00:00").
std::string TrackHeadText(int32_t colour, const std::string& description, int32_t fillStyle, size_t points);
std::string TrackDateTimeText(const tLocalTime& time);
void AppendTrackPoint(std::string& file, const tPosition& point, bool newSegment, long double dayCount,
                      const std::string& dateTime);

// Days since 1899-12-30 00:00 with the time of day as the fraction, as the
// track file's fifth point field holds it: 13 Dec 2005 14:30:15 is
// 38699.6043403...
long double DayCount(const tLocalTime& time);

}  // namespace vanemark
