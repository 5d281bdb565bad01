// --scale, --spacing and --min-speed as typed.
#include <gtest/gtest.h>

#include <string>

#include "cli/field_options.h"

namespace vanemark {
namespace {

// A knot is one nautical mile, 1852 m, an hour, here in m/s.
constexpr double kKnot = 1852.0 / 3600.0;

// Gives the text of an EInputError without its type. Other exceptions pass through and fail the
// test.
template <typename F>
std::string MessageOf(F&& f) {
  try {
    f();
  } catch (const EInputError& e) {
    return e.what();
  }
  return "no error";
}

// Speeds come out in m/s and lengths in metres: 36km/h is 36000 / 3600 = 10, and a length without
// a unit is already in metres. A comma serves as a decimal point too. The text is kept as typed,
// less the blanks at its ends.
TEST(FieldOptions, ScalesAsTheHeaderGivesThem) {
  struct Case {
    const char* text;
    double speed, length;
    const char* kept;
  } cases[] = {
      {"10kn=20km", 10 * kKnot, 20000, "10kn=20km"},
      {" 10 kn = 20 km ", 10 * kKnot, 20000, "10 kn = 20 km"},
      {"5m/s=10000", 5, 10000, "5m/s=10000"},
      {"36km/h=1nm", 10, 1852, "36km/h=1nm"},
      {"1.5kn=2,5km", 1.5 * kKnot, 2500, "1.5kn=2,5km"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const tSpeedScale scale = ParseScale(c.text);
    // Knots have no exact binary value, so a small tolerance is allowed.
    EXPECT_NEAR(scale.Speed, c.speed, 1e-12);
    EXPECT_NEAR(scale.Length, c.length, 1e-9);
    EXPECT_EQ(scale.Text, c.kept);
  }
  // Each message quotes the part at fault, not the whole option, once the text has split into two
  // sides at its one equals sign.
  struct Bad {
    const char* text;
    const char* message;
  } bad[] = {
      {"10kn", "--scale: \"10kn\" gives no length: write SPEED=LENGTH, e.g. 10kn=20km"},
      {"10kn=20km=3", "--scale: \"10kn=20km=3\" has more than one =: write SPEED=LENGTH, e.g. 10kn=20km"},
      {"0kn=20km", "--scale: \"0kn\" is no speed to scale: it must be more than 0"},
      {"10mph=20km", "--scale: unit \"mph\" is not one of m/s, kn, km/h"},
      {"10kn=20yd", "--scale: unit \"yd\" is not one of m, km, nm, mi, ft"},
      {"10kn=2000km", "--scale: \"2000km\" is too long: at most 1000 km"},
  };
  for (const Bad& c : bad) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MessageOf([&] { ParseScale(c.text); }), c.message);
  }
}

// Zero is allowed here, unlike the speed of a scale, and needs no unit.
TEST(FieldOptions, SpacingIsALengthOrZero) {
  struct Case {
    const char* text;
    double metres;
  } cases[] = {{"50km", 50000}, {"0", 0}, {"0km", 0}, {"0.0 nm", 0}, {"2nm", 3704}, {"800", 800}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Exact comparison works because the results are whole metres: 2nm is 2 * 1852 = 3704.
    EXPECT_EQ(ParseSpacing(c.text), c.metres);
  }
  EXPECT_EQ(MessageOf([] { ParseSpacing("-5km"); }),
            "--spacing: \"-5km\" is too short: a length must be more than 0");
  EXPECT_EQ(MessageOf([] { ParseSpacing("5 yd"); }),
            "--spacing: unit \"yd\" is not one of m, km, nm, mi, ft");
  // The unit is checked even when the number is 0, so a zero does not hide a mistyped unit.
  EXPECT_EQ(MessageOf([] { ParseSpacing("0 yd"); }),
            "--spacing: unit \"yd\" is not one of m, km, nm, mi, ft");
  EXPECT_EQ(MessageOf([] { ParseSpacing(""); }), "--spacing: no length given");
}

TEST(FieldOptions, MinSpeed) {
  EXPECT_EQ(ParseMinSpeed("0"), 0);
  EXPECT_NEAR(ParseMinSpeed("1kn"), kKnot, 1e-12);
  // The message names --min-speed, so the user sees which option to correct.
  EXPECT_EQ(MessageOf([] { ParseMinSpeed("1 mph"); }),
            "--min-speed: unit \"mph\" is not one of m/s, kn, km/h");
}

}  // namespace
}  // namespace vanemark
