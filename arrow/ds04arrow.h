// The arrow outline and the OziExplorer track point file that holds it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "common/fileio.h"
#include "geo/ds02geo.h"

namespace vanemark {

// The eight points of the arrow whose tip is `tip`, pointing `heading`
// whole degrees clockwise from true north, `length` metres from tip to
// about the tail (0.993 L). Seven direct geodesic legs, each starting where
// the one before ended, on ellipsoid `ellipsoid` (0 is WGS 84):
//
//   leg  azimuth   distance   reaches
//   1    B - 30    0.5 L      right barb          (B, the back bearing, is
//   2    B + 90    0.125 L    right shaft/head     H + 180 for H < 180,
//   3    B         0.56 L     right tail corner    else H - 180)
//   4    B + 90    0.25 L     left tail corner
//   5    H         0.56 L     left shaft/head
//   6    B + 90    0.125 L    left barb
//   7    H + 30    0.5 L      the tip again
//
// Point 1 is the tip itself; point 8 is the computed end of leg 7, which on
// the ellipsoid misses the tip slightly (about 6 cm for 1 km at 34 deg S).
// Any heading and length go through: headings are not reduced to 0..359,
// and a negative length draws the arrow of the opposite heading. Never
// throws.
std::array<tPosition, 8> ArrowOutline(const tPosition& tip, int32_t heading, int32_t length,
                                      int32_t ellipsoid);

// The same outline for a heading and a length that may have decimals: the
// same legs, azimuths and distances, in long double. ArrowOutline is this
// with its whole numbers, bit for bit. Never throws.
std::array<tPosition, 8> ArrowOutlineDecimal(const tPosition& tip, long double heading, long double length,
                                             int32_t ellipsoid);

// One leg of the outline: its azimuth in degrees clockwise from true north
// (not reduced to 0..359) and its distance in metres (negative for a
// negative length).
struct tArrowLeg {
  long double Azimuth = 0;
  long double Distance = 0;
};

// The seven legs of the arrow pointing `heading` with length `length`, in
// the order ArrowOutline's table gives them: exactly the azimuths and
// distances that ArrowOutlineDecimal hands to the direct geodesic problem.
// Never throws.
std::array<tArrowLeg, 7> ArrowLegs(long double heading, long double length);

// A tip that is no position on the globe. what() is the message for the
// error box (see CheckArrowTip).
class ERangeError : public std::runtime_error {
 public:
  explicit ERangeError(const std::string& message);
};

// Throws ERangeError unless `tip` is a position on the globe: a latitude
// within -90..90 and a longitude within -180..180, both ends included,
// neither of them NaN. The messages, the latitude checked first:
//   "The arrow's tip latitude must lie between -90 and 90 degrees"
//   "The arrow's tip longitude must lie between -180 and 180 degrees"
// Every writer of an arrow's file calls it before it writes anything.
void CheckArrowTip(const tPosition& tip);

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

// Days since 1899-12-30 00:00 with the time of day as the fraction, as the
// track file's fifth point field holds it: 13 Dec 2005 14:30:15 is
// 38699.6043403...
long double DayCount(const tLocalTime& time);

}  // namespace vanemark
