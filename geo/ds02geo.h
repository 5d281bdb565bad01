// Geodesy and coordinate texts: the ellipsoid table, the direct geodesic
// problem, and the three latitude/longitude text forms of the position boxes.
//
// Nothing here keeps state between calls, reads the C locale, or touches a
// file, so every routine may run on any thread.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vanemark {

// A position as the program holds it: decimal degrees, north and east
// positive, in 80-bit extended precision. Always copied whole.
struct tPosition {
  long double Lat = 0;
  long double Lon = 0;
};

// The constants of one reference ellipsoid.
struct tGeoid {
  std::string Name;            // as in the table, e.g. "WGS_84"
  long double SemiMajor = 0;   // a, metres
  long double SemiMinor = 0;   // b, metres
  long double EccSquared = 0;  // e^2 = 2f - f^2
  long double Flattening = 0;  // f = |a - b| / a
};

// One direct geodesic problem and its answer.
struct tDirect {
  int32_t Ellipsoid = 0;     // in: ellipsoid number, see GetGeoid
  tPosition StartPos;        // in: start point, decimal degrees
  long double Azimuth = 0;   // in: degrees clockwise from true north; any value
  long double Distance = 0;  // in: metres along the geodesic; negative runs the other way
  tPosition EndPos;          // out: end point, decimal degrees; longitude not normalised
};

// Fills all five fields of `geoid` for ellipsoid `number`. Numbers 1 to 19
// and 21 to 26 select their row of the table; every other number (0, 20,
// negatives, above 26) selects WGS 84. Never fails.
void GetGeoid(int32_t number, tGeoid& geoid);

// Solves the direct problem in place: reads Ellipsoid, StartPos, Azimuth and
// Distance, writes EndPos and nothing else.
//
// Vincenty's direct formula (1975) with A and B from his 1976 expansion in
// k1, iterated on sigma until it moves by at most 5e-15 rad; agrees with an
// exact solver to about 0.07 mm for distances up to 10,000 km. The
// intermediate values are doubles; the ellipsoid's constants, the distance
// and the end point are 80-bit (see the .cpp).
//
// The end longitude is not reduced: crossing 180 deg eastwards gives a value
// above 180. Any finite input goes through; a distance so large that sigma
// can no longer settle within 5e-15 (hundreds of thousands of km) stops
// after a fixed number of passes instead of looping for ever, and a NaN
// input gives a NaN end point. Never throws.
void VincentyDirect(tDirect& direct);

// The conversion error of the text readers. what() is exactly
// "'<piece>' is not a valid floating point value" (no full stop: the error
// box adds one), <piece> being the text as handed to the conversion.
class EConvertError : public std::runtime_error {
 public:
  explicit EConvertError(const std::string& piece);
};

// Axis codes of the text forms.
constexpr int32_t kAxisLatitude = 1;
constexpr int32_t kAxisLongitude = 2;

// Text writers. Texts are Windows-1252 bytes; the degree sign is the byte
// 0xB0 (written \xB0 below). The hemisphere comes as a letter at the end,
// never as a sign; a negative zero counts as zero or more (N, E). Axis code
// 1 is a latitude, any other value a longitude. For |value| < 100 (latitude)
// or < 1000 (longitude) the texts fill the position boxes' masks exactly:
//
//   FormatDD(1, 5.5)            "05.50000\xB0 N"
//   FormatDD(2, -179.99999)     "179.99999\xB0 W"
//   FormatDD(1, 0.015625)       "00.01563\xB0 N"    (ties round away from zero)
//   FormatDMM(1, -33.9)         "33\xB0 54.00000' S"
//   FormatDMM(1, 5.99999999)    "05\xB0 60.00000' N"  (no carry into degrees)
//   FormatDMS(2, 18.4)          "018\xB0 23' 60.000\" E" (no carry into minutes)
//
// Larger values widen the fields, as long as their whole degrees fit the
// 64-bit integer they are truncated into:
//   FormatDD(1, 123.4)          "123.40000\xB0 N"
//   FormatDMS(2, -1000)         "1000\xB0 00' 00.000\" W"
//   FormatDD(1, 0x1p63 - 1024)  "9223372036854774780.00000\xB0 N" (18 digits kept)
// A value that is not finite, or 2^63 (about 9.2e18) or more in magnitude,
// has no digits: every digit of the form's layout is a hyphen, and the
// letter follows the sign as always (a NaN counts as zero or more). The
// readers refuse these texts.
//   FormatDD(1, NaN)            "--.-----\xB0 N"
//   FormatDD(2, -infinity)      "---.-----\xB0 W"
//   FormatDD(1, -0x1p63)        "--.-----\xB0 S"
//   FormatDMM(1, infinity)      "--\xB0 --.-----' N"
//   FormatDMM(2, 1e19)          "---\xB0 --.-----' E"
//   FormatDMS(1, -1e300)        "--\xB0 --' --.---\" S"
//   FormatDMS(2, -NaN)          "---\xB0 --' --.---\" E"
//
// Never fail, never throw, for any double.
std::string FormatDD(int32_t axis, double value);
std::string FormatDMM(int32_t axis, double value);
std::string FormatDMS(int32_t axis, double value);

// Text readers: decimal degrees, south and west negative. The sign comes
// only from a capital S or W in the text; letter case counts.
//
// Legal texts and what they give:
//   ParseDD("33.90000\xB0 S")          -33.9
//   ParseDD("00.00000\xB0 S")          -0.0
//   ParseDMM("05\xB0 30.00000' S")     -5.5
//   ParseDMM("018\xB0 24.00000 E'")    18.4  (apostrophe behind the letter)
//   ParseDMS("33\xB0 53' 60.000\" S")  -33.9
// Illegal texts and the piece the error names:
//   ParseDMM("  \xB0   .     '  ")     "'  ' is not a valid floating point value"
//   ParseDMM("05 30.00000' N")         "''"    (no degree sign: empty degrees)
//   ParseDMS("05\xB0 30 00.000\" N")   "''"    (no apostrophe: empty minutes)
//   ParseDD("05.50000\xB0 n")          "'05.5000000n'" (lower case is no letter)
//   ParseDMM("05\xB0 30.00000' SS")    "'30.00000000S'" (a second S stays)
//
// Throws EConvertError when a piece is not a number.
double ParseDD(const std::string& text);
double ParseDMM(const std::string& text);
double ParseDMS(const std::string& text);

}  // namespace vanemark
