// Positions, headings and lengths as people type or paste them, for the
// command line and its batches. Texts are UTF-8 (or Windows-1252: the
// degree sign may be either); GeographicLib's DMS, GeoCoords, MGRS and
// UTMUPS read them after a thin clean-up, and the main window's three text
// forms go to the window's own recognizer and readers (WindowPosition and
// WindowCoordinate in geo/coordinate_text.h), so that they give the very
// same numbers there and here.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "geo/position.h"

namespace vanemark {

// A text that is not what was asked for. what() says what is wrong and
// quotes the part that is, e.g.
//   "Illegal character X in DMS string 33.9X"
//   "unit \"yd\" is not one of m, km, nm, mi, ft"
class EInputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A tip position: latitude -90..90, longitude -180..180, decimal degrees.
// Legal texts, all of 33.9 S 18.4 E but where said:
//   the window's forms     "33.90000° S 018.40000° E"
//                          "33° 54.00000' S 018° 24.00000' E"
//                          "33° 54' 00.000\" S 018° 24' 00.000\" E"
//   decimal degrees        "-33.9 18.4", "-33.9, 18.4", "-33.9,18.4", "-33.9;18.4"
//   a decimal comma        "-33,9 18,4", "-33,9; 18,4", "33 54,0S 18 24,0E"
//                          (decimal only where no full stop is written and
//                          something else separates the two: "-33,18" is
//                          33 S 18 E)
//   hemisphere letters     "33.9S 18.4E", "S33.9 E18.4", "18.4E 33.9S" (either
//                          order when the letters say which is which),
//                          "33.9s 18.4e"
//   degrees and minutes    "33 54.0S 18 24.0E", "S 33 54 E 18 24", "-33 54 18 24"
//   with signs             "33°54'S 18°24'E", "33°54′S 18°24′E", "33d54.0'S 18d24.0'E"
//   MGRS                   "34HBH5958345888", "34H BH 59583 45888" (the centre
//                          of the square it names, which must have digits)
//   UTM and UPS            "34H 259583 6245888" (a latitude band, C to X
//                          but I and O: the position must lie in it),
//                          "33T 500000 4649776" (42 N), "34s 259583 6245888"
//                          (S: band 32 to 40 N, or the southern hemisphere,
//                          whichever of the two fits), "33N 500000 4000000"
//                          (N: the northern hemisphere, in band N or not),
//                          "34south 259583 6245888", "259583 6245888 34s",
//                          "n 2000000 2000000" (the North Pole)
// Illegal texts and what() for them:
//   ""                     "no position given"
//   "-33.9"                "\"-33.9\" is one number: a position needs a latitude and a longitude"
//   "33.9X 18.4"           "Illegal character X in DMS string 33.9X"
//   "33.9S 18.4S"          "Both 33.9S and 18.4S interpreted as latitudes"
//   "91 18.4"              "Latitude 91d not in [-90d, 90d]"
//   "-33.9 181"            "Longitude 181d not in [-180d, 180d]"
//   "1 2 3 4 5"            "\"1 2 3 4 5\" has 5 parts: give a latitude and a longitude"
//   "-33.9S 18.4E"         "\"-33.9S\" has both a sign and a hemisphere letter: write 33.9S or -33.9"
//                          (the sign would turn the letter round)
//   "S -33 54 E 18 24"     "\"S -33 54\" has both a sign and a hemisphere letter: write S 33 54 or -33 54"
//   "1'2:3:4:5 18"         "\"1'2:3:4:5\" has more parts than degrees, minutes and seconds"
//   "34HBH595834588"       "Not an even number of digits in 595834588"
//   "bad"                  "\"bad\" is no position: as MGRS it names a square of 100 km, and a tip
//                          needs the digits that follow, e.g. 34HBH5958345888"
//   "33C 500000 4000000"   "\"33C 500000 4000000\" is at 54.14810S 15.00000E, in latitude band F, not C"
//   "33S 500000 4000000"   "\"33S 500000 4000000\" can be read two ways: in latitude band S,
//                          36.14472N 15.00000E; in the southern hemisphere, 54.14810S 15.00000E.
//                          Write 33north or 33south, or 33F for the southern one"
//   "99.00000° N 018.40000° E"
//                          "The arrow's tip latitude must lie between -90 and 90 degrees"
//   "33° 54.00000' S 218° 24.00000' E"
//                          "The arrow's tip longitude must lie between -180 and 180 degrees"
//                          (every position read is checked as every arrow's
//                          tip is, CheckArrowTip in arrow/outline.h: the
//                          window's forms hold up to 99 and 999 degrees)
//   "nan, 18"              "The arrow's tip latitude must lie between -90 and 90 degrees"
//   1001 bytes             "1001 bytes: a position is at most 1000 bytes long"
// Throws EInputError.
tPosition ParsePosition(const std::string& text);

// The longest text taken for a position, a latitude, a longitude, a heading
// or a length, in bytes: no real one comes near, and the readers' time
// grows with the square of a text's length. Longer texts are refused
// before they are read.
inline constexpr size_t kLongestTypedText = 1000;

// One latitude or one longitude, in any of the forms above: "33 54.0S",
// "-33,9", "S33°54'", "33° 54.00000' S". Refused, with what():
//   "18.4E" as a latitude  "18.4E is a longitude, not a latitude"
//   "-33.9S"               "\"-33.9S\" has both a sign and a hemisphere letter: write 33.9S or -33.9"
//   "90.5" as a latitude   "Latitude 90.5d not in [-90d, 90d]"
// Throws EInputError.
long double ParseLatitude(const std::string& text);
long double ParseLongitude(const std::string& text);

// Degrees: "45", "45.5", "45,5", "45°", "45°30'", "-45". Any finite value;
// the caller reduces it. Throws EInputError:
//   "4o"     "\"4o\" is not a number of degrees: Illegal character o in DMS string 4o"
//   "22,500" "\"22,500\" is ambiguous, a thousands separator or a decimal comma: write 22500 or 22.5"
long double ParseHeading(const std::string& text);

// Metres, from a number and a unit: m, km, nm (nautical miles, 1852 m), mi
// (statute miles, 1609.344 m) or ft (0.3048 m), letter case ignored, blanks
// allowed between; metres when there is none. "2nm" is 3704, "1,5 km"
// 1500, "800" 800. At least 1 m, as the positions written (7 decimals,
// about 1 cm) show no smaller arrow as it is; at most 1000 km: longer
// arrows no longer close, their corners being each taken from the start of
// its own leg. Throws EInputError:
//   "2 yd"   "unit \"yd\" is not one of m, km, nm, mi, ft"
//   "km"     "\"km\" is not a length: it has no number"
//   "0"      "\"0\" is too short: a length must be more than 0"
//   "0.05"   "\"0.05\" is too short: at least 1 m"
//   "1001km" "\"1001km\" is too long: at most 1000 km"
//   "1,000"  "\"1,000\" is ambiguous, a thousands separator or a decimal comma: write 1000 or 1.0"
//            (a comma before exactly three digits, in a heading as well)
long double ParseLength(const std::string& text);

}  // namespace vanemark
