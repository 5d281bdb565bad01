/*
 * Checks the three text forms of a coordinate (decimal degrees, degrees with minutes, degrees with
 * minutes and seconds) in both directions, and the recognizers that accept a text only if it fills
 * a form. One table of values with their texts drives both the writer test and the read-back test,
 * so a change to a row reaches both. Separate tests cover values with no text, texts that are no
 * number and the exact error messages. The last test repeats some checks under a German locale,
 * where the decimal sign is a comma.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "geo/coordinate_text.h"
#include "locale_guard.h"

namespace vanemark {
namespace {

// Text forms. The degree sign is the byte 0xB0.

const std::string kDeg = "\xB0";

// Axis 1 is a latitude, with at least two degree digits and N or S. Axis 2 is a longitude, with at
// least three and E or W: 5.5 gives "05.50000" on axis 1 and "005.50000" on axis 2.
struct FormRow {
  const char* name;
  int32_t axis;
  double value;
  std::string dd, dmm, dms;
  bool readsBack;  // the text reads back as the value itself
};

// kDeg must stay defined above this table, because both are built at start-up in the order they
// stand in the file. The rows pin truncation of the larger units with no carry: 33.9 is stored
// slightly low, so it splits into 33 degrees, 53 whole minutes and 59.9999... seconds, which print
// as 60.000. The value 0.015625 is exact in binary, hence a true tie at the fifth decimal, and
// must give 0.01563 where rounding to even would give 0.01562.
const FormRow kForms[] = {
    {"latitude 5.5", 1, 5.5, "05.50000" + kDeg + " N", "05" + kDeg + " 30.00000' N",
     "05" + kDeg + " 30' 00.000\" N", true},
    {"latitude -33.9, seconds read 60", 1, -33.9, "33.90000" + kDeg + " S", "33" + kDeg + " 54.00000' S",
     "33" + kDeg + " 53' 60.000\" S", true},
    {"longitude 18.4", 2, 18.4, "018.40000" + kDeg + " E", "018" + kDeg + " 24.00000' E",
     "018" + kDeg + " 23' 60.000\" E", true},
    {"longitude -179.99999", 2, -179.99999, "179.99999" + kDeg + " W", "179" + kDeg + " 59.99940' W",
     "179" + kDeg + " 59' 59.964\" W", true},
    {"latitude 0", 1, 0, "00.00000" + kDeg + " N", "00" + kDeg + " 00.00000' N",
     "00" + kDeg + " 00' 00.000\" N", true},
    {"longitude 0", 2, 0, "000.00000" + kDeg + " E", "000" + kDeg + " 00.00000' E",
     "000" + kDeg + " 00' 00.000\" E", true},
    {"longitude 5.5 gets two leading zeros", 2, 5.5, "005.50000" + kDeg + " E", "005" + kDeg + " 30.00000' E",
     "005" + kDeg + " 30' 00.000\" E", true},
    {"latitude 5.1", 1, 5.1, "05.10000" + kDeg + " N", "05" + kDeg + " 06.00000' N",
     "05" + kDeg + " 05' 60.000\" N", true},
    {"latitude -0.5", 1, -0.5, "00.50000" + kDeg + " S", "00" + kDeg + " 30.00000' S",
     "00" + kDeg + " 30' 00.000\" S", true},
    {"minutes round up to 60 without carry", 1, 5.99999999, "06.00000" + kDeg + " N",
     "05" + kDeg + " 60.00000' N", "05" + kDeg + " 59' 60.000\" N", false},
    {"near the pole", 1, 89.999999, "90.00000" + kDeg + " N", "89" + kDeg + " 59.99994' N",
     "89" + kDeg + " 59' 59.996\" N", false},
    {"negative zero is north", 1, -0.0, "00.00000" + kDeg + " N", "00" + kDeg + " 00.00000' N",
     "00" + kDeg + " 00' 00.000\" N", false},
    {"tie at the fifth decimal rounds away from zero", 1, 0.015625, "00.01563" + kDeg + " N",
     "00" + kDeg + " 00.93750' N", "00" + kDeg + " 00' 56.250\" N", false},
};

TEST(TextForms, Writers) {
  for (const FormRow& row : kForms) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FormatDD(row.axis, row.value), row.dd);
    EXPECT_EQ(FormatDMM(row.axis, row.value), row.dmm);
    EXPECT_EQ(FormatDMS(row.axis, row.value), row.dms);
  }
}

// The header's examples of values that have no text in these forms, and
// of values beyond the masks that are written with wider fields.
TEST(TextForms, WritersOfValuesOutsideTheMasks) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Each case pairs a writer with the reader of the same form. The sign of an infinity picks the
  // letter, so minus infinity gets W, but a NaN gets N or E even with its sign bit set.
  struct Case {
    const char* name;
    std::string (*writer)(int32_t, double);
    double (*reader)(const std::string&);
    int32_t axis;
    double value;
    // Both the expected output and the reader's input. For 2^63 - 1024, which is
    // 9223372036854774784, the text keeps 18 significant digits and ends in 780. Doubles just
    // below 2^63 lie 1024 apart, so that text still reads back as the same value.
    std::string text;
    bool readable;
  } cases[] = {
      {"NaN latitude", FormatDD, ParseDD, 1, nan, "--.-----" + kDeg + " N", false},
      {"minus infinity", FormatDD, ParseDD, 2, -inf, "---.-----" + kDeg + " W", false},
      {"2^63 has no whole degrees", FormatDD, ParseDD, 1, -0x1p63, "--.-----" + kDeg + " S", false},
      {"infinity", FormatDMM, ParseDMM, 1, inf, "--" + kDeg + " --.-----' N", false},
      {"whole degrees fit no 64-bit integer", FormatDMM, ParseDMM, 2, 1e19, "---" + kDeg + " --.-----' E",
       false},
      {"huge and negative", FormatDMS, ParseDMS, 1, -1e300, "--" + kDeg + " --' --.---\" S", false},
      {"NaN with its sign bit set", FormatDMS, ParseDMS, 2, -nan, "---" + kDeg + " --' --.---\" E", false},
      {"latitude beyond the mask widens", FormatDD, ParseDD, 1, 123.4, "123.40000" + kDeg + " N", true},
      {"longitude beyond the mask widens", FormatDMS, ParseDMS, 2, -1000, "1000" + kDeg + " 00' 00.000\" W",
       true},
      {"the largest whole degrees below 2^63", FormatDD, ParseDD, 1, 0x1p63 - 1024,
       "9223372036854774780.00000" + kDeg + " N", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string written;
    // A writer must give a text even for NaN and infinity. An exception is recorded against this
    // case and the loop goes on to the others.
    try {
      written = c.writer(c.axis, c.value);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "threw " << e.what();
      continue;
    }
    EXPECT_EQ(written, c.text);
    if (c.readable) {
      EXPECT_EQ(c.reader(c.text), c.value);
    } else {
      // Dashes are a display for "no value", so the reader has to refuse them instead of returning
      // some number.
      EXPECT_THROW(c.reader(c.text), EConvertError);
    }
  }
}

// The comparison is exact, with no tolerance. Rows marked false are skipped because their text has
// lost digits or, for negative zero, the sign, which an equality check could not see anyway.
TEST(TextForms, ReadersGiveTheWrittenValueBack) {
  for (const FormRow& row : kForms) {
    if (!row.readsBack) continue;
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ParseDD(row.dd), row.value);
    EXPECT_EQ(ParseDMM(row.dmm), row.value);
    EXPECT_EQ(ParseDMS(row.dms), row.value);
  }
}

TEST(TextForms, ReadersOfTextsThatShowMoreThanTheValue) {
  // 5.99999999 is written as 6 in all three forms.
  EXPECT_EQ(ParseDD("06.00000" + kDeg + " N"), 6.0);
  // The pieces are simply added, so a 60 is accepted: 5 + 60/60 here, and 5 + 59/60 + 60/3600 in
  // the next form, both give 6.
  EXPECT_EQ(ParseDMM("05" + kDeg + " 60.00000' N"), 6.0);
  EXPECT_EQ(ParseDMS("05" + kDeg + " 59' 60.000\" N"), 6.0);
  EXPECT_EQ(ParseDD("90.00000" + kDeg + " N"), 90.0);
  EXPECT_EQ(ParseDMM("89" + kDeg + " 59.99994' N"), 89.999999);
  // The seconds of 89.999999 are 59.9964 and are written as 59.996, so this form reads back about
  // 0.0000001 degrees low, while the minutes form above gives the value itself.
  EXPECT_EQ(ParseDMS("89" + kDeg + " 59' 59.996\" N"), 89.999998888888882);

  // Zero with S reads as negative zero. Since -0.0 equals 0.0, the sign needs signbit to be seen.
  // Written again it becomes N, so the letter of a zero does not survive a round trip.
  const double negativeZero = ParseDD("00.00000" + kDeg + " S");
  EXPECT_EQ(negativeZero, 0.0);
  EXPECT_TRUE(std::signbit(negativeZero));
  EXPECT_EQ(FormatDD(1, negativeZero), "00.00000" + kDeg + " N");

  // The letter negates the finished sum, -(5 + 30/60), not the degrees alone, which would give
  // -4.5.
  EXPECT_EQ(ParseDMM("05" + kDeg + " 30.00000' S"), -5.5);
  EXPECT_EQ(ParseDMM("05" + kDeg + " 30.00000' N"), 5.5);
  EXPECT_EQ(ParseDMM("018" + kDeg + " 24.00000 E'"), 18.4);  // the designed longitude mask
  EXPECT_EQ(ParseDD("33.90000" + kDeg + " SW"), -33.9);      // negative once
}

// The expected messages quote the piece handed to the number conversion, so they also pin how a
// text is cut up. The degree sign, quote mark, blank and first hemisphere letter after the digits
// turn into zeros: "05,50000" followed by degree sign, blank and N becomes "05,50000000". A second
// letter stays and spoils the number, and a missing separator leaves an empty piece.
TEST(TextForms, ReadersRefuseWhatIsNoNumber) {
  struct Case {
    const char* name;
    double (*reader)(const std::string&);
    std::string text;
    std::string message;
  } cases[] = {
      {"never-typed DMM latitude box", ParseDMM, "  " + kDeg + "   .     '  ",
       "'  ' is not a valid floating point value"},
      {"DMM without a degree sign", ParseDMM, "05 30.00000' N", "'' is not a valid floating point value"},
      {"DMS without an apostrophe", ParseDMS, "05" + kDeg + " 30 00.000\" N",
       "'' is not a valid floating point value"},
      {"lower-case hemisphere letter", ParseDD, "05.50000" + kDeg + " n",
       "'05.5000000n' is not a valid floating point value"},
      {"a second S in the minutes", ParseDMM, "05" + kDeg + " 30.00000' SS",
       "'30.00000000S' is not a valid floating point value"},
      {"a second W in the seconds", ParseDMS, "05" + kDeg + " 30' 00.000\" WW",
       "'00.000000W' is not a valid floating point value"},
      {"empty text", ParseDD, "", "'' is not a valid floating point value"},
      {"a comma is no decimal separator", ParseDD, "05,50000" + kDeg + " N",
       "'05,50000000' is not a valid floating point value"},
      {"two full stops", ParseDMM, "05" + kDeg + " 30.00.000' N",
       "'30.00.000000' is not a valid floating point value"},
      {"out of range", ParseDD, "1e99999", "'1e99999' is not a valid floating point value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written out instead of using EXPECT_THROW because the message is compared too. Reaching the
    // line after the call means that nothing was thrown.
    try {
      c.reader(c.text);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(TextForms, NumbersWithSignsAndExponents) {
  // A minus typed in the degrees belongs to that piece only: -5 + 30/60 = -4.5. Compare the S
  // letter, which negates the whole sum.
  EXPECT_EQ(ParseDMM(" -5" + kDeg + " 30.00000' N"), -4.5);  // a signed degrees piece
  EXPECT_EQ(ParseDMM("5" + kDeg + "30"), 5.5);
  EXPECT_EQ(ParseDD("  .     " + kDeg + "  "), 0.0);  // blanks read as zeros in DD
  EXPECT_EQ(ParseDMS("1e1" + kDeg + " 0' 0\""), 10.0);
}

// The recognizer's examples, as its header lists them. A text in no form
// leaves the position as it was.
TEST(TextForms, RecognizerReadsATextThatFillsAForm) {
  // In the literals a blank follows each \xB0 because a hex escape swallows any hex digits that
  // come right after it.
  struct Case {
    const char* name;
    std::string text;
    bool taken;
    double lat, lon;
  } cases[] = {
      {"decimal degrees", "33.90000\xB0 S 018.40000\xB0 E", true, -33.9, 18.4},
      {"minutes, UTF-8 degree signs", "33\xC2\xB0 54.00000' S 018\xC2\xB0 24.00000' E", true, -33.9, 18.4},
      {"seconds apart by a comma, 60 seconds", "33\xB0 53' 60.000\" S, 018\xB0 24' 00.000\" E", true, -33.9,
       18.4},
      {"south and west zero, apart by a semicolon", "00.00000\xB0 S;000.00000\xB0 W", true, -0.0, -0.0},
      {"no range checked", "99.00000\xB0 N 999.00000\xB0 E", true, 99, 999},
      {"digits missing", "33.9\xB0 S 18.4\xB0 E", false, 0, 0},
      {"small letters", "33.90000\xB0 s 018.40000\xB0 e", false, 0, 0},
      {"S is no longitude's letter", "33.90000\xB0 N 018.40000\xB0 S", false, 0, 0},
      {"no degree sign", "33.90000x S 018.40000\xB0 E", false, 0, 0},
      {"nothing between", "33.90000\xB0 S018.40000\xB0 E", false, 0, 0},
      {"two forms", "33.90000\xB0 S 018\xB0 24.00000' E", false, 0, 0},
      {"the longitude first", "018.40000\xB0 E 33.90000\xB0 S", false, 0, 0},
      {"a blank before", " 33.90000\xB0 S 018.40000\xB0 E", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting at 7, a value no row expects, shows whether a refused text left both fields
    // untouched.
    tPosition position{7, 7};
    EXPECT_EQ(WindowPosition(c.text, position), c.taken);
    const double lat = static_cast<double>(position.Lat);
    const double lon = static_cast<double>(position.Lon);
    EXPECT_EQ(lat, c.taken ? c.lat : 7);
    EXPECT_EQ(lon, c.taken ? c.lon : 7);
    // Tells -0.0 from 0.0 in the row with S and W zeros. In refused rows both sides are positive,
    // 7 and 0, so the check holds there as well.
    EXPECT_EQ(std::signbit(lat), std::signbit(c.lat));
  }

  // The letters argument says which axis is wanted, so a well-formed longitude is refused when
  // "NS" is passed. The whole text must fit, and one trailing blank is enough to refuse it.
  struct Coordinate {
    const char* name;
    std::string text;
    const char* letters;
    bool taken;
    double value;
  } coordinates[] = {
      {"a latitude in minutes", "33\xB0 54.00000' S", "NS", true, -33.9},
      {"a longitude in seconds, UTF-8 degree sign", "018\xC2\xB0 24' 00.000\" E", "EW", true, 18.4},
      {"a longitude where a latitude is asked for", "018.40000\xB0 E", "NS", false, 0},
      {"a blank after", "33.90000\xB0 S ", "NS", false, 0},
  };
  for (const Coordinate& c : coordinates) {
    SCOPED_TRACE(c.name);
    long double value = 7;
    EXPECT_EQ(WindowCoordinate(c.text, c.letters, value), c.taken);
    // A long double can carry more digits than the double literals in the table, so the result is
    // narrowed before the exact comparison.
    EXPECT_EQ(static_cast<double>(value), c.taken ? c.value : 7);
  }
}

TEST(TextForms, IgnoreTheCLocale) {
  // Has to live until the end of the test, around the calls below. The assertion on active() stops
  // the test if the locale is not installed, since the checks would then pass under a full-stop
  // locale and prove nothing.
  LocaleGuard german;
  ASSERT_TRUE(german.active()) << "no German locale; ./test.sh generates de_DE.UTF-8";
  EXPECT_EQ(FormatDD(1, -33.9), "33.90000" + kDeg + " S");
  EXPECT_EQ(FormatDMS(2, 18.4), "018" + kDeg + " 23' 60.000\" E");
  EXPECT_EQ(ParseDD("33.90000" + kDeg + " S"), -33.9);
  EXPECT_EQ(ParseDMM("018" + kDeg + " 24.00000' E"), 18.4);
}

}  // namespace
}  // namespace vanemark
