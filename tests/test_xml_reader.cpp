// The fuzz targets' XML reader (tests/support/xml_reader.h): what it takes
// and what it refuses, each with its reason, and the texts it gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/xml_reader.h"

namespace vanemark {
namespace {

// An empty string from XmlProblem means well-formed. Between them the documents put a byte order
// mark before the declaration, use both kinds of quotes, and end with an empty comment after the
// root element.
TEST(XmlReader, WellFormedDocuments) {
  const char* documents[] = {
      "<a/>",
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a x='1' y=\"&lt;&#38;&#x41;\"/>\n",
      "<!-- c --><?pi data?><a><b>t</b><![CDATA[<&]]>&amp;</a><!---->\n",
      "<k:a xmlns:k=\"urn:k\">caf\xC3\xA9 \xF0\x9F\x8C\x8D</k:a>",
  };
  for (const char* document : documents) EXPECT_EQ(XmlProblem(document), "") << document;
}

// Offsets count bytes from 0 and usually give the start of the offending piece: in "<a>a & b</a>"
// the "&" is byte 5. An element left open is reported at its start tag, and a repeated attribute
// just behind its second name, here at byte 10.
TEST(XmlReader, WhatIsNotWellFormed) {
  struct Case {
    std::string document;
    const char* problem;
  } cases[] = {
      {"", "no root element at byte 0"},
      {"<a>", "element a does not end at byte 0"},
      {"<a></b>", "end tag b for element a at byte 6"},
      {"<a/><b/>", "something after the root element at byte 4"},
      {"x<a/>", "text before the root element at byte 0"},
      {"<a>&foo;</a>", "an undeclared entity &foo; at byte 3"},
      {"<a>a & b</a>", "an \"&\" that starts no reference at byte 5"},
      {"<a>&#1;</a>", "a reference to a character that XML does not allow at byte 3"},
      {"<a>&#xD800;</a>", "a reference to a character that XML does not allow at byte 3"},
      {"<a>]]></a>", "\"]]>\" in character data at byte 3"},
      {"<a x=1/>", "an attribute value without quotes at byte 5"},
      {"<a x='1' x='2'/>", "attribute x given twice at byte 10"},
      {"<a x='<'/>", "a \"<\" in an attribute value at byte 6"},
      {"<a x='1'y='2'/>", "no blank before an attribute at byte 8"},
      {"<1a/>", "no name at byte 1"},
      {"<a><!-- a -- b --></a>", "\"--\" inside a comment at byte 10"},
      {"<a/><?xml version='1.0'?>", "an XML declaration that is not at the start at byte 4"},
      {"<!DOCTYPE a><a/>", "a DOCTYPE or other declaration at byte 0"},
      {std::string("<a>\x01</a>"), "a character that XML does not allow at byte 3"},
      {"<a>\xC3</a>", "a byte that is no UTF-8 at byte 3"},
      {"<a>\xEF\xBF\xBE</a>", "a character that XML does not allow at byte 3"},  // U+FFFE
  };
  for (const Case& c : cases) EXPECT_EQ(XmlProblem(c.document), c.problem) << c.document;
}

// Entries follow the order of the start tags, so a comes before b although b ends first. The text
// of a is gathered around its children: "1", "3", the "&" from the CDATA section, and the line
// end, with "\r\n" turned into "\n". The text of b stays out of it, and the empty element c still
// gets an entry.
TEST(XmlReader, ElementTexts) {
  std::vector<tXmlText> texts;
  ASSERT_EQ(XmlProblem("<a>1<b>2&lt;</b>3<![CDATA[&]]>\r\n<c/></a>", &texts), "");
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].element, "a");
  EXPECT_EQ(texts[0].text, "13&\n");
  EXPECT_EQ(texts[1].element, "b");
  EXPECT_EQ(texts[1].text, "2<");
  EXPECT_EQ(texts[2].element, "c");
  EXPECT_EQ(texts[2].text, "");
}

}  // namespace
}  // namespace vanemark
