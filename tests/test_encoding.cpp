/*
 * Checks the conversions between Windows-1252 and UTF-8 both ways on paired texts, then feeds
 * AnyTextToUtf8 and Utf8ToWindows1252 bytes that are malformed or have no counterpart.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/encoding.h"

namespace vanemark {
namespace {

TEST(Texts, Windows1252AndUtf8) {
  struct Case {
    const char* name;
    std::string windows1252, utf8;
  } cases[] = {
      {"ASCII", "Arrow pointing 45", "Arrow pointing 45"},
      {"degree sign", "45\xB0", "45\u00B0"},
      {"euro and quotes", "\x80\x93\x94", "\u20AC\u201C\u201D"},
      {"last byte", "\xFF", "\u00FF"},
      {"unassigned byte as Windows reads it", "\x81", "\u0081"},
      {"control characters stay", std::string("a\0b\x01", 4), std::string("a\0b\x01", 4)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Windows1252ToUtf8(c.windows1252), c.utf8) << c.name;
    EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.windows1252) << c.name;
    // Valid UTF-8 must come back unchanged: read as Windows-1252, the two bytes of the degree sign
    // would turn into two characters.
    EXPECT_EQ(AnyTextToUtf8(c.utf8), c.utf8) << c.name;
  }
  EXPECT_EQ(AnyTextToUtf8("45\xB0 S"), "45\u00B0 S");              // not UTF-8: read as Windows-1252
  EXPECT_EQ(AnyTextToUtf8("\xED\xA0\x80"), "\u00ED\u00A0\u20AC");  // a surrogate is not UTF-8
  EXPECT_EQ(AnyTextToUtf8("\xC0\xAF"), "\u00C0\u00AF");            // nor an overlong form
  // The three bytes of U+4E2D give one question mark, the stray FF another.
  EXPECT_EQ(Utf8ToWindows1252("\u4E2D \xFF"), "? ?");
}

}  // namespace
}  // namespace vanemark
