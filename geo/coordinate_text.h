// The three latitude/longitude text forms of the position boxes: decimal
// degrees, degrees and decimal minutes, degrees, minutes and seconds; their
// writers, their readers, and the recognizer of a text in one of them.
//
// Nothing here keeps state between calls, reads the C locale, or touches a
// file, so every routine may run on any thread.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "geo/position.h"

namespace vanemark {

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

// The three text forms by the index of RadioGroup1: 0 DD, 1 DMM, 2 DMS.
struct tTextForm {
  const char* Caption;        // the radio item, "DD.ddddd\xB0"
  const char* LatitudeMask;   // "00.00000\xB0 >L"
  const char* LongitudeMask;  // "000.00000\xB0 >L"
  std::string (*Format)(int32_t axis, double value);
  double (*Parse)(const std::string& text);
};
const std::array<tTextForm, 3>& TextForms();

// The recognizer of the forms above, so that a position typed or pasted
// outside the boxes (vanemark-track's --at, a table's position column)
// gives the very same numbers as the boxes do: a text that fills a form's
// mask exactly is read by that form's reader. Every digit of the mask is
// there, the degree sign is the byte 0xB0 or the same sign in UTF-8
// ("\xC2\xB0"), and the hemisphere letter is a capital. The text is taken
// as it stands: a blank before or after it fits no mask. No range is
// checked: the forms hold up to 99 degrees of latitude and 999 of
// longitude, and the caller checks (CheckArrowTip in arrow/outline.h for
// an arrow's tip). Never throws.
//
// WindowPosition: a latitude and then a longitude in the same form, apart
// by one or more blanks, commas or semicolons. True, with `position` set,
// when `cleaned` is one; false, with `position` as it was, otherwise.
//   "33.90000\xB0 S 018.40000\xB0 E"                 -33.9, 18.4
//   "33\xC2\xB0 54.00000' S 018\xC2\xB0 24.00000' E"   -33.9, 18.4
//   "33\xB0 53' 60.000\" S, 018\xB0 24' 00.000\" E"  -33.9, 18.4 (60 seconds, as ParseDMS reads them)
//   "00.00000\xB0 S;000.00000\xB0 W"                 -0.0, -0.0
//   "99.00000\xB0 N 999.00000\xB0 E"                 99, 999 (no range checked)
// Texts in no form (false):
//   "33.9\xB0 S 18.4\xB0 E"                          digits missing
//   "33.90000\xB0 s 018.40000\xB0 e"                 small letters
//   "33.90000\xB0 N 018.40000\xB0 S"                 S is no longitude's letter
//   "33.90000x S 018.40000\xB0 E"                    no degree sign
//   "33.90000\xB0 S018.40000\xB0 E"                  nothing between
//   "33.90000\xB0 S 018\xB0 24.00000' E"             two forms
//   "018.40000\xB0 E 33.90000\xB0 S"                 the longitude first
//   " 33.90000\xB0 S 018.40000\xB0 E"                a blank before
bool WindowPosition(const std::string& cleaned, tPosition& position);

// WindowCoordinate: a latitude alone, for `letters` "NS", or a longitude
// alone, for "EW". True, with `value` set, when `cleaned` is one; false,
// with `value` as it was, otherwise.
//   "33\xB0 54.00000' S", "NS"                       -33.9
//   "018\xC2\xB0 24' 00.000\" E", "EW"                18.4
// Texts in no form (false):
//   "018.40000\xB0 E", "NS"                          a longitude where a latitude is asked for
//   "33.90000\xB0 S ", "NS"                          a blank after
bool WindowCoordinate(const std::string& cleaned, const char* letters, long double& value);

}  // namespace vanemark
