// The spin boxes' reading of their text.
#include <gtest/gtest.h>

#include "forms/spin_box.h"

namespace vanemark {
namespace {

// Blanks around the number are skipped, and text that is no 32-bit number gives the minimum
// instead of a wrapped or partial value. The minimum is only that substitute: "-7" with minimum 0
// stays -7, and keeping to a range is left to SpinLimited.
TEST(SpinValue, ReadsWholeNumbersAndNothingElse) {
  struct Case {
    const char* name;
    std::string text;
    int32_t minimum;
    int32_t value;
  } cases[] = {
      {"plain number", "400", 0, 400},
      {"blanks and a sign", " -7 ", 0, -7},
      {"plus sign", "+12", 0, 12},
      {"decimal fraction reads as the minimum", "12.5", 0, 0},
      {"lone minus sign", "-", 0, 0},
      {"empty", "", 5, 5},
      {"largest 32-bit number", "2147483647", 0, 2147483647},
      {"smallest 32-bit number", "-2147483648", 0, INT32_MIN},
      {"one beyond 32 bits", "2147483648", 0, 0},
      {"letters", "4a", 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(SpinValue(c.text, c.minimum), c.value) << c.name;
  EXPECT_EQ(SpinLimited(400, 0, 359), 359);
  EXPECT_EQ(SpinLimited(-5, 0, 359), 0);
  EXPECT_EQ(SpinLimited(-250, 0, 0), -250) << "equal limits are no limits";
}

// A lone sign or blank may still be followed by digits, so it is taken. "4294967296" is refused
// because further digits cannot bring it back into 32 bits.
TEST(SpinValue, TypingIsTakenWhileItCanStillBecomeANumber) {
  struct Case {
    const char* text;
    bool takes;
  } cases[] = {
      {"", true},    {" - ", true},  {"+", true},           {"-12", true},
      {"1-", false}, {"12a", false}, {"4294967296", false}, {"1.5", false},
  };
  for (const Case& c : cases) EXPECT_EQ(CanBecomeWholeNumber(c.text), c.takes) << '"' << c.text << '"';
  // Steps stop at the ends of the 32-bit range instead of overflowing.
  EXPECT_EQ(SpinStepped(5, -1), 4);
  EXPECT_EQ(SpinStepped(INT32_MAX, 1), INT32_MAX);
  EXPECT_EQ(SpinStepped(INT32_MIN, -1), INT32_MIN);
}

}  // namespace
}  // namespace vanemark
