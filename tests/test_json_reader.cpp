// The fuzz targets' JSON reader (tests/support/json_reader.h): what it
// takes and what it refuses, each with its reason.
#include <gtest/gtest.h>

#include <string>

#include "support/fixtures.h"
#include "support/json_reader.h"

namespace vanemark {
namespace {

// Feeds texts to ParseJson and checks both outcomes: a tree of tJson nodes, walked by member name
// and item index, or a std::runtime_error whose message gives the reason and a byte offset counted
// from 0. No state passes between the two tests.
TEST(JsonReader, Values) {
  const tJson json = ParseJson(
      " {\"a\":[1,-0.5e2,true,false,null],\"s\":\"\\\"\\\\\\/"
      "\\b\\f\\n\\r\\t\\u00e9\\ud83c\\udf0d\xC3\xA9\",\"o\":{}}\n");
  ASSERT_EQ(json.Kind, tJson::Object);
  const tJson* a = json.Member("a");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->Items.size(), 5u);
  EXPECT_EQ(a->Items[0].Value, 1);
  EXPECT_EQ(a->Items[1].Value, -50);
  EXPECT_TRUE(a->Items[2].Boolean);
  EXPECT_EQ(a->Items[3].Kind, tJson::Bool);
  EXPECT_EQ(a->Items[4].Kind, tJson::Null);
  EXPECT_EQ(json.Member("s")->Text, "\"\\/\b\f\n\r\t\xC3\xA9\xF0\x9F\x8C\x8D\xC3\xA9");
  EXPECT_EQ(json.Member("o")->Kind, tJson::Object);
  EXPECT_EQ(json.Member("none"), nullptr);
}

TEST(JsonReader, WhatIsNoJson) {
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {"", "no value at byte 0"},
      {"[1,]", "no value at byte 3"},
      {"{\"a\":1,\"a\":2}", "member \"a\" given twice at byte 10"},
      {"[01]", "a number with a leading zero at byte 3"},
      {"[1.]", "a number without digits after its full stop at byte 3"},
      {"\"a\nb\"", "a control character in a string at byte 2"},
      {"\"\\x\"", "a wrong escape \\x at byte 3"},
      {"\"\\ud83c\"", "a lone high surrogate at byte 7"},
      {"\"\\udf0d\"", "a lone low surrogate at byte 7"},
      {"\"\xC3\"", "a byte that is no UTF-8 at byte 1"},
      {"\"abc", "a string that does not end at byte 4"},
      {"[1] 2", "something after the value at byte 4"},
      {"{1:2}", "no member name at byte 1"},
      {std::string(65, '[') + std::string(65, ']'), "more than 64 levels at byte 64"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The offset is where reading stopped, which may lie past the cause: in [01] it is 3, after
    // both digits, and for the repeated member 10, after its second name.
    EXPECT_THROW_MSG(ParseJson(c.text), std::runtime_error, c.message);
  }
}

}  // namespace
}  // namespace vanemark
