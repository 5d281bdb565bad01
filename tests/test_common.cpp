#include <gtest/gtest.h>

#include <string>

#include "common/text.h"

namespace vanemark {
namespace {

#ifndef _WIN32  // UTF-8 here; on Windows the ANSI code page decides
TEST(CutText, NeverSplitsACharacterAndKeepsStrayBytes) {
  const std::string b0(130, '\xB0');
  struct Case {
    const char* name;
    std::string text;
    size_t maxBytes;
    std::string cut;
  } cases[] = {
      {"short text stays whole", "abc", 3, "abc"},
      {"plain bytes are cut where asked", "abcdef", 4, "abcd"},
      {"three-byte character behind the cut goes", "ab\xE2\x82\xAC", 4, "ab"},
      {"three-byte character that fits stays", "ab\xE2\x82\xAC", 5, "ab\xE2\x82\xAC"},
      {"two-byte character straddling the cut goes", std::string(63, 'n') + "\xC3\xA9", 64,
       std::string(63, 'n')},
      {"four-byte character straddling the cut goes", "ab\xF0\x9F\x98\x80", 5, "ab"},
      {"stray continuation bytes are plain bytes", b0, 128, std::string(128, '\xB0')},
      {"continuation bytes after a plain byte stay",
       "abc\x80\x80"
       "d",
       4, "abc\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CutText(c.text, c.maxBytes), c.cut);
  }
}
#endif

TEST(TrimControls, TakesBlanksAndControlsFromBothEnds) {
  EXPECT_EQ(TrimControls(" \t\r\n a b \x01\x1F "), "a b");
  EXPECT_EQ(TrimControls("   "), "");
  EXPECT_EQ(TrimControls("\xB0"), "\xB0");
}

}  // namespace
}  // namespace vanemark
