// A small XML 1.0 reader for the fuzz targets and tests, where no real
// reader can run on every input: whether a document is well-formed, and the
// text of its elements.
#pragma once

#include <string>
#include <vector>

namespace vanemark {

// The character data of one element, references resolved, CDATA sections
// included, the text of its child elements not.
struct tXmlText {
  std::string element;  // its name as written, with any prefix
  std::string text;     // UTF-8
};

// An empty text when `document` is well-formed XML 1.0 in UTF-8, else what
// is wrong and at which byte. Checked: valid UTF-8 of characters XML allows
// (a byte order mark at the start), an XML declaration only at the start, at
// most one root element with nothing but comments, processing instructions
// and blanks around it, names, attributes (quoted, each once in an element,
// no "<" and only references after "&"), tags that close in order, character
// data without "<", "]]>" or a stray "&", the five predefined entities and
// character references to characters XML allows, comments without "--",
// CDATA sections. A DOCTYPE is refused, as our files have none. `texts`,
// when given, receives every element's text in document order.
std::string XmlProblem(const std::string& document, std::vector<tXmlText>* texts = nullptr);

}  // namespace vanemark
